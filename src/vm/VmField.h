#ifndef QV_VM_VMFIELD_H
#define QV_VM_VMFIELD_H

#include "assets/ChuffObj.h"
#include "vm/VmTypeSpec.h"

#include <iosfwd>

// One field of a class, or one parameter or local of a method: its declared
// type and whether it is public.
class VmField : public ChuffObj {
public:
  VmField() = default;
  explicit VmField(const VmTypeSpec& type) : mType(type) {}
  ~VmField() override;

  const VmTypeSpec& getType() const { return mType; }
  bool isPublic() const { return mPublic; }
  void setPublic(bool isPublic) { mPublic = isPublic; }

  // "VmField type is integer" (also for booleans), "... float ", "... array ",
  // "... string ", "... handler " and a line end; nothing for other types.
  void print(std::ostream& out) const;

private:
  VmTypeSpec mType;
  bool mPublic = true;
};

#endif
