#ifndef QV_UTIL_ERRORLOG_H
#define QV_UTIL_ERRORLOG_H

#include <cstdarg>
#include <iosfwd>
#include <string>

// The one diagnostic log of the process. Every text goes to the log file in
// the preferences directory and is echoed to standard error; which texts are
// produced is chosen by a table of enabled letters ('e' errors, 'w' warnings,
// 'i' information, others for the subsystems' traces).
//
// All state is static: the log is set up during static initialisation, so
// code in static constructors of other units may already log.
class ErrorLog {
public:
  using SuspendFunc = void (*)(const char* file, int line, const std::string& condition);
  using ErrorHook = void (*)(const std::string& errorText);
  using FilterHook = void (*)(const bool* letters);

  static constexpr int kMaxFormatted = 4000;

  static void printInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
  static void printWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
  static void printError(const char* format, ...) __attribute__((format(printf, 1, 2)));
  static void printErrorAndSuspend(const char* format, ...) __attribute__((format(printf, 1, 2)));
  [[noreturn]] static void fatalError(const char* format, ...) __attribute__((format(printf, 1, 2)));
  static void printString(const std::string& text);
  static void printAsset(const std::string& text);

  static bool isEnabled(char letter);
  // The table isEnabled reads, indexed by the letter as an unsigned char,
  // for checks on hot paths; it stays where it is for the whole process.
  static const bool* enabledLetters();
  static void setFilter(const std::string& letters);
  static void setFilterLevel(int level);
  // Called with the table after every change of it, for users that keep
  // what they need of it elsewhere.
  static void setFilterHook(FilterHook hook);
  static std::string setIndent(const std::string& indent);
  static const std::string& getIndent();

  static void setLogName(const char* newLogName);
  static void setLogDirectory(const std::string& directory);
  static const std::string& getLogDirectory();
  static const std::string& getLogName();
  static bool isOpen();

  static void setSuspendFunction(SuspendFunc func);
  static SuspendFunc getSuspendFunction();
  static void setErrorHook(ErrorHook hook);
  static ErrorHook getErrorHook();
  static void flush();

  static std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
  static std::string vformatString(const char* format, va_list args);
  static std::string formatError(const char* format, va_list args);
  static const char* errorValueText();

  // The assertion handler: reports the failed condition and the trace stack,
  // then calls the suspend function. Returns to the failing code.
  static void suspend(const char* file, int line, const std::string& condition);
  static void printTraceStack();

  static void defaultSuspend(const char* file, int line, const std::string& condition);
  static void defaultErrorHook(const std::string& errorText);

  ErrorLog();
  ~ErrorLog();

private:
  static void writeText(const std::string& text);
  static void printPrefixed(const char* prefix, const char* format, va_list args);
};

// Labels every trace line written while it is in scope. Constructed with
// whether the caller's trace letter is on, so a disabled trace costs nothing.
class ErrorLogIndent {
public:
  ErrorLogIndent(bool active, const std::string& indent);
  ~ErrorLogIndent();
  ErrorLogIndent(const ErrorLogIndent&) = delete;
  ErrorLogIndent& operator=(const ErrorLogIndent&) = delete;

private:
  std::string mSaved;
  bool mActive;
};

#endif
