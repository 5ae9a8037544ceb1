#ifndef QV_TESTS_SUPPORT_ASSERTHOOKS_H
#define QV_TESTS_SUPPORT_ASSERTHOOKS_H

#include <string>
#include <vector>

namespace qvtest {

struct FiredAssertion {
  std::string file;
  int line;
  std::string condition;
};

// Replaces the error log's suspend function for its lifetime and records
// every assertion that reaches it, so a test can see an assertion fire while
// the process goes on. Also records every text handed to the error hook.
class AssertRecorder {
public:
  AssertRecorder();
  ~AssertRecorder();
  AssertRecorder(const AssertRecorder&) = delete;
  AssertRecorder& operator=(const AssertRecorder&) = delete;

  const std::vector<FiredAssertion>& assertions() const;
  const std::vector<std::string>& errors() const;
  size_t count() const { return assertions().size(); }
  bool fired(const std::string& condition) const;
  // The same, reported under the source name file.
  bool firedIn(const std::string& file, const std::string& condition) const;
  void clear();

private:
  void* mSavedSuspend;
  void* mSavedHook;
};

}  // namespace qvtest

#endif
