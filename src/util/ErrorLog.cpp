#include "util/ErrorLog.h"

#include "util/ErrorMark.h"
#include "util/TraceBack.h"
#include "util/linux/vesk_paths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace {

const char* const kDefaultLogName = "quintav.log";
const char* const kAssetLogName = "assets.log";
const char* const kInfoPrefix = "Info: ";
const char* const kWarningPrefix = "Warn: ";
constexpr size_t kMaxLogName = 255;
const char* const kNoLog = "/dev/null";
const char* const kPendingSuffix = ".new";

// The log's state. It is built and set up (letters "e", the default log
// name, the default hooks, the log opened) by the first use from any unit,
// so that static constructors anywhere may log whatever the order in which
// units are initialised. It is never destroyed: the log stays open to the
// very end.
struct LogState {
  std::string logName = kDefaultLogName;
  std::string logDirectory = ".";
  std::ofstream fileHandle;
  // A new log is written beside the last run's ("quintav.log.new") and
  // takes its name only once its first line is written, so that a log that
  // cannot be written (a full disk, a file-size limit) leaves the old one.
  std::string pendingPath;
  std::string finalPath;
  std::ofstream assetHandle;
  bool assetFailed = false;  // said once; no further attempts in this directory
  bool filter[256] = {};
  std::string indent;
  std::string errorMark;
  ErrorLog::SuspendFunc suspendFunc = &ErrorLog::defaultSuspend;
  ErrorLog::ErrorHook errorHook = &ErrorLog::defaultErrorHook;
  ErrorLog::FilterHook filterHook = nullptr;
  bool inSuspend = false;
};

std::string resolvePath(const std::string& relative) {
  if (!relative.empty() && relative[0] == '/') return relative;
  std::string prefs = vesk_getprefsdir();
  if (prefs.empty()) return kNoLog;
  return prefs + "/" + relative;
}

// The path of a log file relative to the preferences directory: the log
// directory, a slash when there is one, then the file name.
std::string relativeLogPath(const LogState& s, const std::string& fileName) {
  std::string relative = s.logDirectory;
  if (!relative.empty()) relative += "/";
  return relative + fileName;
}

void openLog(LogState& s) {
  if (s.fileHandle.is_open()) s.fileHandle.close();
  s.fileHandle.clear();
  // A log opened again before its first line leaves no file of its own.
  if (!s.pendingPath.empty()) ::unlink(s.pendingPath.c_str());
  s.pendingPath.clear();
  const std::string relative = relativeLogPath(s, s.logName);
  const std::string path = resolvePath(relative);
  if (path != kNoLog) {
    s.finalPath = path;
    s.pendingPath = path + kPendingSuffix;
    s.fileHandle.open(s.pendingPath, std::ios::out | std::ios::trunc);
    if (s.fileHandle.is_open()) return;
    s.fileHandle.clear();
    s.pendingPath.clear();
  }
  s.fileHandle.open(path, std::ios::out | std::ios::trunc);
  if (!s.fileHandle.is_open()) {
    std::cerr << "Error: " << "Couldn't open error log for output:\n" << relative << "\n";
  }
}

// After the new log's first line: in place of the old log once the line is
// written; dropped, with the old log kept, when it could not be.
void settlePendingLog(LogState& s) {
  if (s.pendingPath.empty()) return;
  const int error = errno;
  const std::string pending = s.pendingPath;
  s.pendingPath.clear();
  if (s.fileHandle.good() && std::rename(pending.c_str(), s.finalPath.c_str()) == 0) return;
  const char* reason = std::strerror(s.fileHandle.good() ? errno : (error != 0 ? error : EIO));
  s.fileHandle.close();
  s.fileHandle.clear();
  ::unlink(pending.c_str());
  // The lines go on to the standard error stream.
  s.fileHandle.open(kNoLog, std::ios::out);
  std::cerr << "Error: Couldn't write the log " << s.finalPath << ": " << reason << "; the last run's log is kept\n";
}

LogState* makeState() {
  // The standard streams may not be built yet when the first user is a
  // static constructor of another unit.
  static std::ios_base::Init streamsReady;
  LogState* s = new LogState;
  s->filter[static_cast<unsigned char>('e')] = true;
  openLog(*s);
  return s;
}

LogState& state() {
  static LogState* s = makeState();
  return *s;
}

}  // namespace

// The single instance; its construction makes sure the log is set up before
// the program's entry runs. It is never destroyed.
static ErrorLog* const theErrorLog = new ErrorLog;

ErrorLog::ErrorLog() { state(); }

ErrorLog::~ErrorLog() {
  LogState& s = state();
  if (s.fileHandle.fail()) suspend(__FILE__, __LINE__, "fileHandle");
  printWarning("Closing ErrorLog...\n");
  flush();
  s.fileHandle.close();
}

void ErrorLog::writeText(const std::string& text) {
  LogState& s = state();
  // A log that met a full disk goes on once there is room again.
  if (!s.fileHandle.good() && s.pendingPath.empty()) s.fileHandle.clear();
  errno = 0;
  s.fileHandle << text;
  std::cerr << text;
  if (!text.empty() && text.back() != '\n') {
    s.fileHandle << '\n';
    s.fileHandle.flush();
    std::cerr << '\n';
  }
  s.fileHandle.flush();
  settlePendingLog(s);
}

std::string ErrorLog::vformatString(const char* format, va_list args) {
  char buffer[kMaxFormatted];
  int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  if (n < 0) return std::string();
  return std::string(buffer);
}

std::string ErrorLog::formatString(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string result = vformatString(format, args);
  va_end(args);
  return result;
}

void ErrorLog::printPrefixed(const char* prefix, const char* format, va_list args) {
  if (format == nullptr) {
    suspend(__FILE__, __LINE__, "format != NULL");
    return;
  }
  LogState& s = state();
  if (!s.fileHandle.is_open()) return;
  s.fileHandle << prefix;
  writeText(vformatString(format, args));
}

void ErrorLog::printInfo(const char* format, ...) {
  if (!isEnabled('i')) return;
  va_list args;
  va_start(args, format);
  printPrefixed(kInfoPrefix, format, args);
  va_end(args);
}

void ErrorLog::printWarning(const char* format, ...) {
  if (!isEnabled('w')) return;
  va_list args;
  va_start(args, format);
  printPrefixed(kWarningPrefix, format, args);
  va_end(args);
}

std::string ErrorLog::formatError(const char* format, va_list args) {
  std::string text = format ? vformatString(format, args) : std::string();
  LogState& s = state();
  s.fileHandle << s.errorMark;
  writeText(text);
  if (s.errorHook) s.errorHook(text);
  s.fileHandle.flush();
  return text;
}

void ErrorLog::printError(const char* format, ...) {
  if (!isEnabled('e')) return;
  va_list args;
  va_start(args, format);
  formatError(format, args);
  va_end(args);
}

void ErrorLog::printErrorAndSuspend(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = formatError(format, args);
  va_end(args);
  suspend(__FILE__, __LINE__, text);
}

void ErrorLog::fatalError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = formatError(format, args);
  va_end(args);
  suspend(__FILE__, __LINE__, text);
  flush();
  std::exit(-1);
}

void ErrorLog::printString(const std::string& text) {
  writeText(state().indent + text);
}

namespace errorlog {

void setErrorMark(const std::string& mark) { state().errorMark = mark; }

const std::string& errorMark() { return state().errorMark; }

void printErrorText(const std::string& text) {
  if (!ErrorLog::isEnabled('e')) return;
  state().fileHandle << state().errorMark;
  ErrorLog::printString(text);
}

}  // namespace errorlog

bool ErrorLog::isEnabled(char letter) {
  return state().filter[static_cast<unsigned char>(letter)];
}

const bool* ErrorLog::enabledLetters() { return state().filter; }

void ErrorLog::setFilter(const std::string& letters) {
  LogState& s = state();
  size_t start = 0;
  bool inverted = false;
  if (!letters.empty() && letters[0] == '*') {
    inverted = true;
    start = 1;
  }
  for (bool& entry : s.filter) entry = inverted;
  for (size_t i = start; i < letters.size(); ++i) {
    s.filter[static_cast<unsigned char>(letters[i])] = !inverted;
  }
  if (s.filterHook != nullptr) s.filterHook(s.filter);
}

void ErrorLog::setFilterHook(FilterHook hook) { state().filterHook = hook; }

void ErrorLog::setFilterLevel(int level) {
  static const char* const kLevels[] = {"", "e", "ew", "ewi"};
  if (level < 0 || level > 3) return;
  setFilter(kLevels[level]);
}

std::string ErrorLog::setIndent(const std::string& indent) {
  LogState& s = state();
  std::string previous = s.indent;
  s.indent = indent;
  return previous;
}

const std::string& ErrorLog::getIndent() { return state().indent; }

void ErrorLog::setLogName(const char* newLogName) {
  LogState& s = state();
  if (newLogName == nullptr) {
    if (s.fileHandle.is_open()) suspend(__FILE__, __LINE__, "newLogName");
    return;
  }
  s.logName.assign(newLogName, 0, kMaxLogName);
  openLog(s);
}

void ErrorLog::setLogDirectory(const std::string& directory) {
  LogState& s = state();
  if (directory != s.logDirectory) {
    // The asset log lives beside the log: it opens again in the new place.
    if (s.assetHandle.is_open()) s.assetHandle.close();
    s.assetFailed = false;
  }
  s.logDirectory = directory;
  openLog(s);
}

const std::string& ErrorLog::getLogDirectory() { return state().logDirectory; }
const std::string& ErrorLog::getLogName() { return state().logName; }
bool ErrorLog::isOpen() { return state().fileHandle.is_open(); }

void ErrorLog::setSuspendFunction(SuspendFunc func) { state().suspendFunc = func; }
ErrorLog::SuspendFunc ErrorLog::getSuspendFunction() { return state().suspendFunc; }
void ErrorLog::setErrorHook(ErrorHook hook) { state().errorHook = hook; }
ErrorLog::ErrorHook ErrorLog::getErrorHook() { return state().errorHook; }
void ErrorLog::flush() { state().fileHandle.flush(); }

const char* ErrorLog::errorValueText() { return "Unrecognized error value."; }

void ErrorLog::printAsset(const std::string& text) {
  LogState& s = state();
  if (!s.assetHandle.is_open()) {
    // A missing asset log is said once and never ends the game; asset lines
    // are then dropped.
    if (s.assetFailed) return;
    s.assetHandle.clear();
    const std::string relative = relativeLogPath(s, kAssetLogName);
    s.assetHandle.open(resolvePath(relative), std::ios::out | std::ios::trunc);
    if (!s.assetHandle.is_open()) {
      s.assetFailed = true;
      writeText(std::string("Error: Couldn't open asset log for output.\n") + relative + "\n");
      return;
    }
  }
  if (!s.assetHandle.good()) {
    printError("ErrorLog::printAsset: assetHandle is invalid.\n");
    return;
  }
  s.assetHandle << text << '\n';
  if (!s.assetHandle.good()) printError("ErrorLog::printAsset(%s) failed.\n", text.c_str());
  s.assetHandle.flush();
}

void ErrorLog::suspend(const char* file, int line, const std::string& condition) {
  std::ostringstream report;
  report << "Assert failed";
  if (file != nullptr) report << " in file " << file;
  if (line != 0) report << " at line " << line;
  report << "\n" << "Condition: " << condition << "\n";
  printString(report.str());

  LogState& s = state();
  if (s.inSuspend) return;
  s.inSuspend = true;
  printTraceStack();
  if (s.suspendFunc) {
    s.suspendFunc(file, line, condition);
  } else {
    printError("ErrorLog::suspend: Warning: suspend called with no valid suspendFuncPtr.\n");
  }
  s.inSuspend = false;
}

void ErrorLog::printTraceStack() {
  std::stringstream stack;
  TraceBack::printStack(stack);
  std::string line;
  while (std::getline(stack, line)) printError("%s\n", line.c_str());
}

void ErrorLog::defaultSuspend(const char* file, int line, const std::string& condition) {
  std::cerr << formatString("Error in file %s at line number %d: %s", file ? file : "", line, condition.c_str());
}

void ErrorLog::defaultErrorHook(const std::string&) {}

ErrorLogIndent::ErrorLogIndent(bool active, const std::string& indent) : mActive(active) {
  if (mActive) mSaved = ErrorLog::setIndent(indent);
}

ErrorLogIndent::~ErrorLogIndent() {
  if (mActive) ErrorLog::setIndent(mSaved);
}
