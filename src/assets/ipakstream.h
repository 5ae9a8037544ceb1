/*
 * Joins an input stream to a pak member's buffer, tying the buffer's lifetime to the stream's.
 */
#ifndef QV_ASSETS_IPAKSTREAM_H
#define QV_ASSETS_IPAKSTREAM_H

#include "assets/basic_pakbuf.h"

#include <istream>
#include <memory>

// The input stream over one pak archive member; it owns its buffer.
template <class CharT, class Traits = std::char_traits<CharT>>
class basic_ipakstream : public std::basic_istream<CharT, Traits> {
public:
  explicit basic_ipakstream(AssetPakMember* member)
      : std::basic_istream<CharT, Traits>(nullptr), mBuffer(new basic_pakbuf<CharT, Traits>(member)) {
    // The base is built before mBuffer exists, so it starts with a null buffer; init attaches the
    // real one and clears the error state.
    this->init(mBuffer.get());
  }
  basic_pakbuf<CharT, Traits>* rdbuf() const { return mBuffer.get(); }

private:
  std::unique_ptr<basic_pakbuf<CharT, Traits>> mBuffer;
};

class ipakstream : public basic_ipakstream<char> {
public:
  using basic_ipakstream<char>::basic_ipakstream;
};

#endif
