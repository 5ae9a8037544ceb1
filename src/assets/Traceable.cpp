#include "assets/Traceable.h"

#include <streambuf>

namespace {

// Accepts every byte and keeps none.
class NullBuffer : public std::streambuf {
protected:
  int_type overflow(int_type ch) override { return traits_type::not_eof(ch); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

}  // namespace

std::ostream& chuffNullStream() {
  static NullBuffer buffer;
  static std::ostream stream(&buffer);
  return stream;
}
