#ifndef QV_UTIL_TRACEBACK_H
#define QV_UTIL_TRACEBACK_H

#include <ostream>

// A record on the process-wide trace stack. Declared as a local object at
// the top of a block worth naming; an error report lists the records from
// the innermost to the outermost, so the log says what the system was doing.
class TraceBack {
public:
  TraceBack();
  TraceBack(const TraceBack&) = delete;
  TraceBack& operator=(const TraceBack&) = delete;

  virtual std::ostream& print(std::ostream& out) const = 0;
  const TraceBack* getNext() const { return mNext; }

  static std::ostream& printStack(std::ostream& out);
  static const TraceBack* innermost();

protected:
  ~TraceBack();

private:
  TraceBack* mNext;
};

// Names a place in the source: "in <function> in file <file> at line <n>".
class CallTrace : public TraceBack {
public:
  CallTrace(const char* function, const char* file, int line);
  std::ostream& print(std::ostream& out) const override;

private:
  const char* mFunction;
  const char* mFile;
  int mLine;
};

// A record that prints a given text as its line.
class StringTrace : public TraceBack {
public:
  explicit StringTrace(const char* text) : mText(text) {}
  std::ostream& print(std::ostream& out) const override;

private:
  const char* mText;
};

#endif
