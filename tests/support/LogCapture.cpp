#include "support/LogCapture.h"

#include "support/TestHome.h"
#include "util/ErrorLog.h"
#include "util/ErrorMark.h"

#include <filesystem>
#include <system_error>

namespace qvtest {

LogCapture::LogCapture(const std::string& letters)
    : mSavedName(ErrorLog::getLogName()),
      mSavedDirectory(ErrorLog::getLogDirectory()),
      mSavedIndent(ErrorLog::setIndent("")) {
  // The captured lines are the system's own texts, without the game's mark
  // (only the game's start-up sets one; it is not put back afterwards).
  errorlog::setErrorMark("");
  for (int c = 0; c < 256; ++c) mSavedFilter[c] = ErrorLog::isEnabled(static_cast<char>(c));
  mPath = makeTempDir("qvlog") + "/capture.log";
  ErrorLog::setLogDirectory("");
  ErrorLog::setLogName(mPath.c_str());
  ErrorLog::setFilter(letters);
}

LogCapture::~LogCapture() {
  // A set holding '*' can only be written in the inverted form.
  const bool inverted = mSavedFilter[static_cast<unsigned char>('*')];
  std::string letters = inverted ? "*" : "";
  for (int c = 0; c < 256; ++c) {
    if (mSavedFilter[c] != inverted) letters += static_cast<char>(c);
  }
  ErrorLog::setFilter(letters);
  ErrorLog::setIndent(mSavedIndent);
  ErrorLog::setLogName(mSavedName.c_str());
  ErrorLog::setLogDirectory(mSavedDirectory);
  // The capture's folder goes with it: a long run of noisy tests would
  // otherwise fill the temporary folder with logs nobody reads again.
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::path(mPath).parent_path(), ignored);
}

std::string LogCapture::text() const {
  ErrorLog::flush();
  std::string all = readFile(mPath);
  return mStart <= all.size() ? all.substr(mStart) : std::string();
}

std::vector<std::string> LogCapture::lines() const {
  std::vector<std::string> result;
  std::string all = text();
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) {
      result.push_back(all.substr(start));
      break;
    }
    result.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return result;
}

bool LogCapture::contains(const std::string& fragment) const { return text().find(fragment) != std::string::npos; }

void LogCapture::clear() {
  ErrorLog::flush();
  mStart = readFile(mPath).size();
}

}  // namespace qvtest
