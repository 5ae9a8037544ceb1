#ifndef QV_TEMPLATE_STREAMS_H
#define QV_TEMPLATE_STREAMS_H

#include <iosfwd>

namespace kint {

// The three process-wide streams of the template language, set by the
// embedding interface: generated text goes to the output stream (through the
// output areas), messages to the error stream, traces to the trace stream.
// Until set, errors go to standard error, output to standard output, and
// the trace stream discards everything.
std::ostream& errorStream();
std::ostream& outputStream();
std::ostream& traceStream();
void setErrorStream(std::ostream& stream);
void setOutputStream(std::ostream& stream);
void setTraceStream(std::ostream* stream);  // null: discard

}  // namespace kint

#endif
