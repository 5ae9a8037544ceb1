#ifndef QV_ASSETS_TRACEABLE_H
#define QV_ASSETS_TRACEABLE_H

#include <ostream>

// The stream every CHUFF class writes its debug traces to. It discards
// everything until somebody points it elsewhere.
std::ostream& chuffNullStream();

// A family of classes sharing one static trace stream, chosen by a letter.
template <char Letter>
class Traceable {
public:
  static std::ostream& trace() { return *sTrace; }
  static std::ostream* setTrace(std::ostream* stream) {
    std::ostream* old = sTrace;
    sTrace = stream ? stream : &chuffNullStream();
    return old;
  }

private:
  static inline std::ostream* sTrace = &chuffNullStream();
};

// Points a trace stream at the null stream for its lifetime.
template <char Letter>
class TraceSilencer {
public:
  TraceSilencer() : mSaved(Traceable<Letter>::setTrace(nullptr)) {}
  ~TraceSilencer() { Traceable<Letter>::setTrace(mSaved); }
  TraceSilencer(const TraceSilencer&) = delete;
  TraceSilencer& operator=(const TraceSilencer&) = delete;

private:
  std::ostream* mSaved;
};

#endif
