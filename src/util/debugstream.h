#ifndef QV_UTIL_DEBUGSTREAM_H
#define QV_UTIL_DEBUGSTREAM_H

#include <ostream>

// Where one kind of debug text goes: the process-wide null stream until a
// stream is set. It does not own the stream.
class debugstream {
public:
  debugstream();
  virtual ~debugstream();

  std::ostream& getStream() const { return *mStream; }
  // Null puts the holder back on the null stream.
  void setStream(std::ostream* stream);

  // The process-wide null stream, built on first use.
  static std::ostream& nullStream();

private:
  std::ostream* mStream;
};

#endif
