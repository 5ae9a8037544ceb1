#ifndef QV_UTIL_BASIC_ONOPSTREAM_H
#define QV_UTIL_BASIC_ONOPSTREAM_H

#include "util/basic_nopbuf.h"

#include <ostream>

// The null output stream: the default target of debug and trace streams.
// Writing to it always succeeds and costs only the formatting. It owns its
// buffer.
template <class CharT, class Traits = std::char_traits<CharT>>
class basic_onopstream : public std::basic_ostream<CharT, Traits> {
public:
  basic_onopstream() : std::basic_ostream<CharT, Traits>(nullptr), mBuffer(new basic_nopbuf<CharT, Traits>) {
    this->init(mBuffer);
  }
  basic_onopstream(const basic_onopstream&) = delete;
  basic_onopstream& operator=(const basic_onopstream&) = delete;
  ~basic_onopstream() override { delete mBuffer; }

private:
  basic_nopbuf<CharT, Traits>* mBuffer;
};

using onopstream = basic_onopstream<char>;

#endif
