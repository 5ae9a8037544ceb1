#ifndef QV_TEMPLATE_TEXTROUTINES_H
#define QV_TEMPLATE_TEXTROUTINES_H

#include <cstddef>
#include <cstdint>

namespace kint {

// An optional sign and decimal digits; the value wraps around in 32 bits.
// Returns the number of characters used, the sign included.
size_t parseDecimal(const char* text, int32_t* value);

// At most count hexadecimal digits (either letter case) from the start, four
// bits at a time into 32 bits. Returns the number of digits used.
size_t parseHex(const char* text, size_t count, int32_t* value);
size_t parseHexText(const char* text, int32_t* value);

// Copies at most size - 1 characters and always terminates the destination
// (unless size is 0). Returns the bytes written, the terminator included.
size_t copyBounded(char* destination, const char* source, size_t size);

void reverseBytes(char* destination, const char* source, size_t length);

}  // namespace kint

#endif
