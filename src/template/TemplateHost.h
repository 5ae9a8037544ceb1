#ifndef QV_TEMPLATE_TEMPLATEHOST_H
#define QV_TEMPLATE_TEMPLATEHOST_H

#include "util/HostSlot.h"

#include <iosfwd>

namespace kint {

struct Object;

// What the interpreter needs of the template files above it: the layer that
// loads, compiles and enters templates installs itself here. Without one,
// no template can be entered, no breakline function is in force and
// compile messages have no source position.
class TemplateHost : public util::HostSlot<TemplateHost> {
public:
  TemplateHost() = default;
  TemplateHost(const TemplateHost&) = delete;
  TemplateHost& operator=(const TemplateHost&) = delete;
  virtual ~TemplateHost();

  // The ENTER opcode: compiles (the first time) and runs a template file.
  virtual void enterTemplate(const char* fileName) = 0;
  // The breakline function in force, or null.
  virtual Object* currentBreakline() = 0;
  // The source position of compile messages, such as
  // " in file %s at line %u (around column %u)".
  virtual void writePosition(std::ostream& stream) = 0;
};

// The position text of compile messages; " at end of template file" when no
// file is being read.
void writePosition(std::ostream& stream);

}  // namespace kint

#endif
