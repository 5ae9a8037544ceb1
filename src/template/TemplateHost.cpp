/*
 * Writes the source position through the installed host, or a fixed text without one, and defines
 * both interfaces' destructors.
 */
#include "template/TemplateHost.h"

#include "template/TemplateFile.h"

#include <ostream>

namespace kint {

TemplateHost::~TemplateHost() = default;

TemplateFile::~TemplateFile() = default;

void writePosition(std::ostream& stream) {
  if (TemplateHost* host = TemplateHost::installed()) {
    host->writePosition(stream);
  } else {
    stream << " at end of template file";
  }
}

}  // namespace kint
