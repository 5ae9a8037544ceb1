/*
 * Holds the target of debug text in a pointer that is never null, since construction and setStream
 * both fall back to the shared null stream.
 */
#include "util/debugstream.h"

#include "util/basic_onopstream.h"

debugstream::debugstream() : mStream(&nullStream()) {}

debugstream::~debugstream() = default;

void debugstream::setStream(std::ostream* stream) { mStream = stream != nullptr ? stream : &nullStream(); }

std::ostream& debugstream::nullStream() {
  static onopstream* stream = new onopstream;  // never destroyed: usable from any static destructor
  return *stream;
}
