#ifndef QV_WIRING_PROPERTYDATATYPE_H
#define QV_WIRING_PROPERTYDATATYPE_H

#include <cstdint>

// The data type of a component property, one letter: 'f' float, 'i'
// integer, 'b' boolean, 's' string, 'n' an action without a value that a
// wire fires, '?' none (the type was missing or no valid letter).
class PropertyDataType {
public:
  static constexpr char kUnknown = '?';

  PropertyDataType() = default;
  explicit PropertyDataType(char letter) : mLetter(letter) {}

  char getLetter() const { return static_cast<char>(mLetter); }
  bool isUnknown() const { return mLetter == kUnknown; }
  bool hasValue() const { return mLetter != kUnknown && mLetter != 'n'; }
  bool isNumeric() const { return mLetter == 'b' || mLetter == 'f' || mLetter == 'i'; }
  // A number can be copied into any property with a value, a string only
  // into a string property.
  bool canCopyTo(const PropertyDataType& other) const {
    return hasValue() && other.hasValue() && (isNumeric() || !other.isNumeric());
  }

  bool operator==(const PropertyDataType& other) const { return mLetter == other.mLetter; }
  bool operator!=(const PropertyDataType& other) const { return mLetter != other.mLetter; }

private:
  int32_t mLetter = kUnknown;
};

static_assert(sizeof(PropertyDataType) == 4, "a data type is one 4-byte letter");

#endif
