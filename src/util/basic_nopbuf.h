#ifndef QV_UTIL_BASIC_NOPBUF_H
#define QV_UTIL_BASIC_NOPBUF_H

#include <streambuf>

// A stream buffer that goes nowhere: every character and block written is
// accepted and dropped, reading is at its end, positioning is invalid.
template <class CharT, class Traits = std::char_traits<CharT>>
class basic_nopbuf : public std::basic_streambuf<CharT, Traits> {
public:
  using int_type = typename Traits::int_type;
  using pos_type = typename Traits::pos_type;
  using off_type = typename Traits::off_type;

protected:
  int_type overflow(int_type c) override { return Traits::not_eof(c); }
  std::streamsize xsputn(const CharT*, std::streamsize count) override { return count; }
  int_type underflow() override { return Traits::eof(); }
  pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override {
    return pos_type(off_type(-1));
  }
  pos_type seekpos(pos_type, std::ios_base::openmode) override { return pos_type(off_type(-1)); }
};

using nopbuf = basic_nopbuf<char>;

#endif
