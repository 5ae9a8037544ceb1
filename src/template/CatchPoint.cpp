/*
 * Keeps the catch points as a chain through objects that live in their users' scopes, so nothing
 * is allocated. Constructors push and unlink removes. raiseError picks the receiver, marks it with
 * the code and throws.
 */
#include "template/CatchPoint.h"

#include "template/ErrorReport.h"

namespace kint {

namespace {

CatchPoint* gTopCatchPoint = nullptr;

}  // namespace

CatchPoint::CatchPoint() : mPrevious(gTopCatchPoint) {
  gTopCatchPoint = this;
}

CatchPoint::~CatchPoint() {
  // raiseError may have unlinked this point already.
  if (mOnStack) unlink();
}

void CatchPoint::unlink() {
  // Scopes end innermost first, so this is the top; the search only guards
  // against a catch point kept beyond its scope.
  CatchPoint** link = &gTopCatchPoint;
  while (*link != nullptr && *link != this) link = &(*link)->mPrevious;
  if (*link == this) *link = mPrevious;
  mOnStack = false;
}

int currentCatchCode() {
  return gTopCatchPoint != nullptr ? gTopCatchPoint->errorCode() : 0;
}

bool hasCatchPoints() {
  return gTopCatchPoint != nullptr;
}

int raiseError(int code) {
  if (code == 0) {
    code = currentCatchCode();
    if (code == 0) return 0;
  }
  while (gTopCatchPoint != nullptr && gTopCatchPoint->mErrorCode != 0) {
    gTopCatchPoint->unlink();
  }
  if (gTopCatchPoint != nullptr) {
    // Stored before the throw: the handlers recognise their own error by a nonzero code.
    gTopCatchPoint->mErrorCode = code;
    throw ErrorUnwind{code};
  }
  // No receiver is left, so the error turns fatal.
  if (code == kCompileErrorCode) error("template compilation error was not intercepted");
  if (code == kExecuteErrorCode) error("template execution error was not intercepted");
  error("error code %d was raised with no unused handlers", code);
}

}  // namespace kint
