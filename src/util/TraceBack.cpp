/*
 * Keeps trace records as a linked stack behind one shared pointer: construction pushes a record,
 * and printing walks from the newest outwards.
 */
#include "util/TraceBack.h"

namespace {
TraceBack* gInnermost = nullptr;
}

TraceBack::TraceBack() : mNext(gInnermost) { gInnermost = this; }

// Records must end in reverse order of creation, as locals do, since this puts back the previous
// innermost one.
TraceBack::~TraceBack() { gInnermost = mNext; }

const TraceBack* TraceBack::innermost() { return gInnermost; }

std::ostream& TraceBack::printStack(std::ostream& out) {
  for (const TraceBack* t = gInnermost; t != nullptr; t = t->getNext()) t->print(out);
  return out;
}

CallTrace::CallTrace(const char* function, const char* file, int line)
    : mFunction(function), mFile(file), mLine(line) {}

std::ostream& CallTrace::print(std::ostream& out) const {
  out << "in " << mFunction << " in file " << mFile << " at line " << mLine << "\n";
  out.flush();
  return out;
}

std::ostream& StringTrace::print(std::ostream& out) const {
  out << mText << "\n";
  return out;
}
