#ifndef QV_GUI_NAMEDREGION_H
#define QV_GUI_NAMEDREGION_H

// A root of the component tree: its name, its top region (made empty with
// the root) and whether it takes the mouse.
#include "gui/ScreenRegion.h"
#include "util/RCObject.h"
#include "util/RCPtr.h"

#include <string>

class NamedRegion : public RCObject {
public:
  explicit NamedRegion(bool mouseRoot);
  ~NamedRegion() override;
  NamedRegion(const NamedRegion&) = delete;
  NamedRegion& operator=(const NamedRegion&) = delete;

  const std::string& getName() const { return mName; }
  void setName(const std::string& name) { mName = name; }
  const RCPtr<ScreenRegion>& getRegion() const { return mRegion; }
  bool isMouseRoot() const { return mMouseRoot; }

private:
  std::string mName;
  RCPtr<ScreenRegion> mRegion;
  bool mMouseRoot;
};

#endif
