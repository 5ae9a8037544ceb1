/*
 * Keeps one replaceable pointer per stream and picks the default at each call, so a stream set
 * later serves the next caller. The pointers are borrowed: nothing here deletes a stream, so it
 * must outlive its use.
 */
#include "template/Streams.h"

#include <iostream>
#include <streambuf>

namespace kint {

namespace {

// Accepts and drops everything, without ever entering a failed state.
class DiscardBuffer : public std::streambuf {
protected:
  // not_eof turns the end-of-file value into another one, because returning it would signal
  // failure.
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

std::ostream& discardStream() {
  // Never deleted, so that destructors run at process exit can still trace.
  static DiscardBuffer* buffer = new DiscardBuffer;
  static std::ostream* stream = new std::ostream(buffer);
  return *stream;
}

std::ostream* gErrorStream = nullptr;
std::ostream* gOutputStream = nullptr;
std::ostream* gTraceStream = nullptr;

}  // namespace

std::ostream& errorStream() {
  return gErrorStream != nullptr ? *gErrorStream : std::cerr;
}

std::ostream& outputStream() {
  return gOutputStream != nullptr ? *gOutputStream : std::cout;
}

std::ostream& traceStream() {
  return gTraceStream != nullptr ? *gTraceStream : discardStream();
}

void setErrorStream(std::ostream& stream) {
  gErrorStream = &stream;
}

void setOutputStream(std::ostream& stream) {
  gOutputStream = &stream;
}

void setTraceStream(std::ostream* stream) {
  gTraceStream = stream;
}

}  // namespace kint
