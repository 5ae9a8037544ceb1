#ifndef QV_LANGUAGE_PARSER_SSSETARRAY_H
#define QV_LANGUAGE_PARSER_SSSETARRAY_H

#include <cstdint>
#include <vector>

// A small set of 32-bit values in insertion order, growing by a fixed
// increment. The parser's error recovery gathers its synchronising tokens
// in one.
class SSSetArray {
public:
  static constexpr uint32_t kDefaultCapacity = 64;

  explicit SSSetArray(uint32_t capacity = kDefaultCapacity, uint32_t increment = kDefaultCapacity);

  // Adds the value unless it is present; a full set that may not grow is
  // error 23.
  void insert(uint32_t value);
  bool contains(uint32_t value) const;
  uint32_t count() const { return uint32_t(mValues.size()); }
  uint32_t at(uint32_t index) const { return mValues[index]; }

private:
  std::vector<uint32_t> mValues;
  uint32_t mCapacity;
  uint32_t mIncrement;
};

#endif
