/*
 * Swaps two ErrorLog callbacks for free functions that append to file-wide vectors, which the
 * recorder's queries then read. The callbacks are plain function pointers and cannot carry a
 * recorder object, so the state is shared, and each construction starts it empty. An error text
 * still goes on to the hook found at construction, while a suspend call ends here.
 */
#include "support/AssertHooks.h"

#include "util/ErrorLog.h"

namespace qvtest {
namespace {

std::vector<FiredAssertion> gAssertions;
std::vector<std::string> gErrors;
ErrorLog::ErrorHook gChainedHook = nullptr;

void recordSuspend(const char* file, int line, const std::string& condition) {
  // A null file becomes an empty string, since building a std::string from null is undefined.
  gAssertions.push_back({file ? file : "", line, condition});
}

void recordError(const std::string& text) {
  gErrors.push_back(text);
  if (gChainedHook) gChainedHook(text);
}

}  // namespace

AssertRecorder::AssertRecorder()
    : mSavedSuspend(reinterpret_cast<void*>(ErrorLog::getSuspendFunction())),
      mSavedHook(reinterpret_cast<void*>(ErrorLog::getErrorHook())) {
  gAssertions.clear();
  gErrors.clear();
  // Must be read before recordError is installed below: read afterwards, it would name recordError
  // itself, which would then call itself without end.
  gChainedHook = ErrorLog::getErrorHook();
  ErrorLog::setSuspendFunction(&recordSuspend);
  ErrorLog::setErrorHook(&recordError);
}

AssertRecorder::~AssertRecorder() {
  ErrorLog::setSuspendFunction(reinterpret_cast<ErrorLog::SuspendFunc>(mSavedSuspend));
  ErrorLog::setErrorHook(reinterpret_cast<ErrorLog::ErrorHook>(mSavedHook));
  gChainedHook = nullptr;
}

const std::vector<FiredAssertion>& AssertRecorder::assertions() const { return gAssertions; }
const std::vector<std::string>& AssertRecorder::errors() const { return gErrors; }

bool AssertRecorder::fired(const std::string& condition) const {
  for (const FiredAssertion& a : gAssertions) {
    if (a.condition == condition) return true;
  }
  return false;
}

bool AssertRecorder::firedIn(const std::string& file, const std::string& condition) const {
  for (const FiredAssertion& a : gAssertions) {
    if (a.file == file && a.condition == condition) return true;
  }
  return false;
}

void AssertRecorder::clear() {
  gAssertions.clear();
  gErrors.clear();
}

}  // namespace qvtest
