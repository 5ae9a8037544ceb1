/*
 * Wraps a message argument of a built-in, string or object type in a small tagged value, so that a
 * formatter can ask what it received instead of relying on the conversion letter. The implicit
 * constructors pick the type tag and fill the matching union member. FormatArgs passes a run of
 * such values as a pointer and a count, and owns neither the array nor what the arguments point
 * to.
 */
#ifndef QV_TEMPLATE_FORMATARG_H
#define QV_TEMPLATE_FORMATARG_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace kint {

struct Object;

// One typed argument of a message format: each conversion of the format
// takes the next argument and formats it by its own type, so no message can
// read an argument of the wrong width.
class FormatArg {
public:
  enum class Type { Missing, Signed, Unsigned, Double, Text, Value, Pointer };

  FormatArg() : mType(Type::Missing) {}
  FormatArg(char v) : mType(Type::Signed), mNarrow(true) { mData.mSigned = v; }
  FormatArg(signed char v) : mType(Type::Signed), mNarrow(true) { mData.mSigned = v; }
  FormatArg(unsigned char v) : mType(Type::Unsigned), mNarrow(true) { mData.mUnsigned = v; }
  FormatArg(bool v) : mType(Type::Signed), mNarrow(true) { mData.mSigned = v ? 1 : 0; }
  // Widening keeps the number: a short of -1 is stored as -1, and mNarrow records that the source
  // had at most 32 bits.
  FormatArg(short v) : mType(Type::Signed), mNarrow(true) { mData.mSigned = v; }
  FormatArg(unsigned short v) : mType(Type::Unsigned), mNarrow(true) { mData.mUnsigned = v; }
  FormatArg(int v) : mType(Type::Signed), mNarrow(true) { mData.mSigned = v; }
  FormatArg(unsigned v) : mType(Type::Unsigned), mNarrow(true) { mData.mUnsigned = v; }
  // long has 4 or 8 bytes depending on the platform, so its width is tested rather than assumed.
  FormatArg(long v) : mType(Type::Signed), mNarrow(sizeof(long) == 4) { mData.mSigned = v; }
  FormatArg(unsigned long v) : mType(Type::Unsigned), mNarrow(sizeof(long) == 4) { mData.mUnsigned = v; }
  FormatArg(long long v) : mType(Type::Signed) { mData.mSigned = v; }
  FormatArg(unsigned long long v) : mType(Type::Unsigned) { mData.mUnsigned = v; }
  FormatArg(double v) : mType(Type::Double) { mData.mDouble = v; }
  FormatArg(const char* v) : mType(Type::Text) { mData.mText = v; }
  FormatArg(char* v) : mType(Type::Text) { mData.mText = v; }
  // Keeps only a pointer into the string, which must live on unchanged until the message is
  // formatted.
  FormatArg(const std::string& v) : mType(Type::Text) { mData.mText = v.c_str(); }
  FormatArg(Object* v) : mType(Type::Value) { mData.mValue = v; }
  FormatArg(const Object* v) : mType(Type::Value) { mData.mValue = const_cast<Object*>(v); }
  FormatArg(std::nullptr_t) : mType(Type::Value) { mData.mValue = nullptr; }  // nil
  FormatArg(const void* v) : mType(Type::Pointer) { mData.mPointer = v; }

  Type type() const { return mType; }
  bool isNarrow() const { return mNarrow; }
  long long asSigned() const;
  unsigned long long asUnsigned() const;
  double asDouble() const;
  // Check type() first: this getter and the two below return a union member without testing the
  // tag.
  const char* text() const { return mData.mText; }
  Object* value() const { return mData.mValue; }
  const void* pointer() const { return mData.mPointer; }

private:
  Type mType;
  bool mNarrow = false;  // came from a type of at most 32 bits
  union {
    long long mSigned;
    unsigned long long mUnsigned;
    double mDouble;
    const char* mText;
    Object* mValue;
    const void* mPointer;
  } mData{};
};

// The arguments of one message.
struct FormatArgs {
  const FormatArg* mArgs;
  size_t mCount;
};

}  // namespace kint

#endif
