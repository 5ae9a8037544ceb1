/*
 * Posts an event when a script's error text differs from the last: A, A, B, A posts three.
 */
#include "app/VmErrorReport.h"

#include "app/ShellEvents.h"

bool VmErrorReport::isNew(const std::string& errorText) {
  if (errorText == mLast) return false;
  mLast = errorText;
  return true;
}

void reportVMError(const std::string& errorText) {
  static VmErrorReport report;
  if (report.isNew(errorText)) ShellEvents::post(ShellEvents::kVMBrokenUI);
}
