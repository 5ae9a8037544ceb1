#ifndef QV_ASSETS_BASIC_PAKBUF_H
#define QV_ASSETS_BASIC_PAKBUF_H

#include "assets/AssetPakMember.h"

#include <streambuf>

// The stream buffer over one pak archive member: it reads through the
// member's own read, seek, tell and size, so a stream sees the member as a
// file of its own (position 0 is its first byte, its end the member's end).
// Read-only; keeps the last 512 bytes read.
template <class CharT, class Traits = std::char_traits<CharT>>
class basic_pakbuf : public std::basic_streambuf<CharT, Traits> {
public:
  using int_type = typename Traits::int_type;
  using pos_type = typename Traits::pos_type;
  using off_type = typename Traits::off_type;

  static constexpr int kBufferSize = 512;

  explicit basic_pakbuf(AssetPakMember* member) : mMember(member) { this->setg(mBuffer, mBuffer, mBuffer); }
  basic_pakbuf(const basic_pakbuf&) = delete;
  basic_pakbuf& operator=(const basic_pakbuf&) = delete;
  ~basic_pakbuf() override = default;

  // Forgets the bytes read; the next read starts at the member's position.
  void reset() {
    this->setg(mBuffer, mBuffer, mBuffer);
    mPosition = mMember->tell();
  }

protected:
  pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                   std::ios_base::openmode = std::ios_base::in) override {
    off_type base = 0;
    if (direction == std::ios_base::cur) {
      base = mPosition + (this->gptr() - this->eback());
    } else if (direction == std::ios_base::end) {
      base = mMember->size();
    }
    if (offset < 0 && -offset > base) return invalid();
    return seekpos(pos_type(base + offset));
  }

  pos_type seekpos(pos_type target, std::ios_base::openmode = std::ios_base::in) override {
    const off_type p = off_type(target);
    if (p < 0 || p > mMember->size()) return invalid();
    if (this->egptr() > this->eback() && mPosition <= p && p <= mPosition + (this->egptr() - this->eback())) {
      // Inside the bytes already read: the member is not touched.
      this->setg(this->eback(), this->eback() + (p - mPosition), this->egptr());
    } else {
      mMember->seek(static_cast<int>(p), AssetFileEntry::kSeekSet);
      this->setg(mBuffer, mBuffer, mBuffer);
      mPosition = p;
    }
    return pos_type(mPosition + (this->gptr() - this->eback()));
  }

  int_type underflow() override {
    if (this->gptr() < this->egptr()) return Traits::to_int_type(*this->gptr());
    mPosition = mMember->tell();
    const int got = mMember->read(reinterpret_cast<char*>(mBuffer), static_cast<int>(sizeof(CharT)), kBufferSize);
    this->setg(mBuffer, mBuffer, mBuffer + got);
    return got > 0 ? Traits::to_int_type(mBuffer[0]) : Traits::eof();
  }

private:
  static pos_type invalid() { return pos_type(off_type(-1)); }

  AssetPakMember* mMember;  // owns this buffer's stream
  CharT mBuffer[kBufferSize];
  off_type mPosition = 0;   // member position of the first buffer byte
};

#endif
