/*
 * Ties an object to its class, then turns an ICEfield into an index into that object. The
 * constructors fill mClass, and both subscript operators go through resolve, which consults it
 * only while the field has no index yet.
 */
#include "vm/ICEobj.h"

#include "util/ErrorLog.h"
#include "util/PlumtrexException.h"
#include "vm/ICEsub.h"
#include "vm/VirtualMachine.h"
#include "vm/VmClass.h"

namespace {

const char* const kTraceSource = "ICEobj";

}  // namespace

ICEobj::ICEobj(const std::string& className, const VmData& obj) : mObject(obj) {
  if (!mObject.isObject()) ErrorLog::suspend(kTraceSource, __LINE__, "obj.isObject()");
  mClass = mObject.getClass();
  if (mClass == nullptr) {
    ErrorLog::suspend(kTraceSource, __LINE__, "mClass");
  } else if (!mClass->derivesFrom(className)) {
    ErrorLog::suspend(kTraceSource, __LINE__, "mClass->isa(className)");
  }
}

ICEobj::ICEobj(const std::string& className, VirtualMachine& vm) {
  if (vm.allocateAndClearObject(className) == kNoClassID) {
    ErrorLog::suspend(kTraceSource, __LINE__, "! vm.allocateAndClearObject(className).isNull()");
    return;
  }
  // Popped before init is built, so the depth ICEsub notes no longer counts the object.
  mObject = vm.getStackOps().pop();
  mClass = mObject.getClass();
  const ICEsub init(&vm, &mObject, "init");
}

int32_t ICEobj::resolve(ICEfield& field) const {
  if (field.getIndex() == ICEfield::kUnresolved && mClass != nullptr) field.setIndex(mClass->findField(field.getName()));
  // With a null class an unresolved index stays -1 and ends here, as does any other negative
  // index.
  if (field.getIndex() < 0) QV_THROW(VmInternalError, "field of the object's class");
  return field.getIndex();
}

VmData& ICEobj::operator[](ICEfield& field) { return mObject[resolve(field)]; }

const VmData& ICEobj::operator[](ICEfield& field) const { return mObject[resolve(field)]; }
