#ifndef QV_TESTS_SUPPORT_LOGCAPTURE_H
#define QV_TESTS_SUPPORT_LOGCAPTURE_H

#include <string>
#include <vector>

namespace qvtest {

// Points the error log at a private file for its lifetime, with the letters
// the test asks for, and reads back exactly what was written. The previous
// log file, directory, letters and indent come back when it ends.
class LogCapture {
public:
  explicit LogCapture(const std::string& letters = "ewi");
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::string text() const;               // everything written so far
  std::vector<std::string> lines() const; // split at line feeds, no empty last line
  bool contains(const std::string& fragment) const;
  void clear();                           // forget what was written so far

private:
  std::string mPath;
  std::string mSavedName;
  std::string mSavedDirectory;
  std::string mSavedIndent;
  bool mSavedFilter[256];
  size_t mStart = 0;
};

}  // namespace qvtest

#endif
