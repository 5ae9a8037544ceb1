#ifndef QV_VM_FLOATBITS_H
#define QV_VM_FLOATBITS_H

#include <cstdint>
#include <cstring>

// A float payload is kept as its 32 IEEE bits.
inline float floatFromBits(int32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

inline int32_t bitsFromFloat(float value) {
  int32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

#endif
