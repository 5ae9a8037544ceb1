#ifndef QV_ASSETS_CHUFFFIELD_H
#define QV_ASSETS_CHUFFFIELD_H

#include "assets/ChuffError.h"
#include "assets/ChuffStream.h"
#include "assets/Traceable.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

// The field codecs of the CHUFF container: every value of a chunk header or
// a chunk body is written, read and printed through one of these. Integers
// are little-endian whatever the machine.
class ChuffField : public Traceable<'c'> {
public:
  virtual ~ChuffField();
  // The encoded size in bytes; 0 when it is not fixed.
  virtual uint32_t size() const = 0;
  // Throws ChuffOError, writing nothing, when the value does not fit.
  virtual void write(ChuffOStream& out) const = 0;
  // False, with the value unchanged, when the bytes could not be read.
  virtual bool read(ChuffIStream& in) = 0;
  virtual std::ostream& print(std::ostream& out) const = 0;
};

// An unsigned integer of any width; the header formats test for it.
class xbin : public ChuffField {
public:
  explicit xbin(uint32_t number = 0) : mNumber(number) {}
  uint32_t number() const { return mNumber; }
  void setNumber(uint32_t number) { mNumber = number; }

  uint32_t size() const override { return 0; }
  void write(ChuffOStream&) const override {}
  bool read(ChuffIStream&) override { return false; }
  std::ostream& print(std::ostream& out) const override;

protected:
  void writeWidth(ChuffOStream& out, uint32_t width) const;
  bool readWidth(ChuffIStream& in, uint32_t width);

  uint32_t mNumber;
};

// An unsigned integer of 1, 2 or 4 bytes.
template <uint32_t Width>
class xbinWidth : public xbin {
  static_assert(Width == 1 || Width == 2 || Width == 4, "CHUFF integers are 1, 2 or 4 bytes");

public:
  using xbin::xbin;
  uint32_t size() const override { return Width; }
  void write(ChuffOStream& out) const override { writeWidth(out, Width); }
  bool read(ChuffIStream& in) override { return readWidth(in, Width); }
};

using xbin1 = xbinWidth<1>;
using xbin2 = xbinWidth<2>;
using xbin4 = xbinWidth<4>;

// An unsigned value of type T in the layout of X.
template <class X, class T>
class ubinN : public X {
public:
  using Value = T;
  ubinN() = default;
  explicit ubinN(T value) : X(static_cast<uint32_t>(value)) {}
  T value() const { return static_cast<T>(this->mNumber); }
  void setValue(T value) { this->mNumber = static_cast<uint32_t>(value); }
  std::ostream& print(std::ostream& out) const override { return out << this->mNumber; }
};

// A signed value of type S kept as the bit pattern of its unsigned type U,
// so a negative value never overflows its field.
template <class X, class S, class U>
class binN : public X {
public:
  using Value = S;
  binN() = default;
  explicit binN(S value) : X(static_cast<U>(value)) {}
  S value() const { return static_cast<S>(static_cast<U>(this->mNumber)); }
  void setValue(S value) { this->mNumber = static_cast<U>(value); }
  std::ostream& print(std::ostream& out) const override { return out << static_cast<int64_t>(value()); }
};

using ChuffU8 = ubinN<xbin1, uint8_t>;
using ChuffU16 = ubinN<xbin2, uint16_t>;
using ChuffU32 = ubinN<xbin4, uint32_t>;
using ChuffI16 = binN<xbin2, int16_t, uint16_t>;
using ChuffI32 = binN<xbin4, int32_t, uint32_t>;

// A truth value in one byte: 1 for true, 0 for false.
class bool1 : public ChuffU8 {
public:
  using Value = bool;
  explicit bool1(bool value = false) : ChuffU8(value ? 1 : 0) {}
  bool value() const { return mNumber != 0; }
  void setValue(bool value) { mNumber = value ? 1 : 0; }
};

// An IEEE 754 single, least significant byte first.
class float4 : public ChuffField {
public:
  using Value = float;
  explicit float4(float value = 0.0f) : mValue(value) {}
  float value() const { return mValue; }
  void setValue(float value) { mValue = value; }

  uint32_t size() const override { return 4; }
  void write(ChuffOStream& out) const override;
  bool read(ChuffIStream& in) override;
  std::ostream& print(std::ostream& out) const override { return out << mValue; }

private:
  float mValue;
};

// A string of any form; the header formats test for it.
class ChuffStringField : public ChuffField {
public:
  explicit ChuffStringField(std::string value = std::string()) : mValue(std::move(value)) {}
  const std::string& value() const { return mValue; }
  void setValue(const std::string& value) { mValue = value; }

  uint32_t size() const override { return 0; }
  void write(ChuffOStream&) const override {}
  bool read(ChuffIStream&) override { return false; }
  std::ostream& print(std::ostream& out) const override { return out << mValue; }

protected:
  std::string mValue;
};

// Writes the first min(length, width) bytes of text, then zero bytes up to
// the width.
void writeFixedString(const std::string& text, ChuffOStream& out, uint32_t width);
// Reads exactly width bytes, zero bytes included, into the field's value.
bool readFixedString(ChuffStringField& field, ChuffIStream& in, uint32_t width);
// Writes the length field, then that many bytes of text.
void writeCountedString(const std::string& text, ChuffOStream& out, const xbin& length);

// A string of a width fixed when made: cut or padded with zero bytes.
class fstring : public ChuffStringField {
public:
  explicit fstring(uint32_t width, std::string value = std::string())
      : ChuffStringField(std::move(value)), mWidth(width) {}
  uint32_t size() const override { return mWidth; }
  void write(ChuffOStream& out) const override { writeFixedString(mValue, out, mWidth); }
  bool read(ChuffIStream& in) override { return readFixedString(*this, in, mWidth); }

private:
  uint32_t mWidth;
};

// A string after its length, written with the integer codec L. A string
// too long for L throws ChuffOError before any byte is written.
template <class L>
class lstring : public ChuffStringField {
public:
  using ChuffStringField::ChuffStringField;
  uint32_t size() const override { return static_cast<uint32_t>(mValue.size()) + L().size(); }
  void write(ChuffOStream& out) const override {
    if (mValue.size() > UINT32_MAX) throw ChuffOError();
    L length;
    length.setNumber(static_cast<uint32_t>(mValue.size()));
    writeCountedString(mValue, out, length);
  }
  bool read(ChuffIStream& in) override {
    L length;
    if (!length.read(in)) return false;
    return readFixedString(*this, in, length.number());
  }
};

using ChuffString8 = lstring<ChuffU8>;
using ChuffString16 = lstring<ChuffU16>;

// A 16-bit ID and a name with an 8-bit length.
class IDStringPair : public ChuffField {
public:
  IDStringPair() = default;
  IDStringPair(uint16_t id, const std::string& name) : mID(id), mName(name) {}
  uint16_t id() const { return mID.value(); }
  const std::string& name() const { return mName.value(); }

  uint32_t size() const override { return mName.size() + 2; }
  void write(ChuffOStream& out) const override;
  bool read(ChuffIStream& in) override;
  std::ostream& print(std::ostream& out) const override;

private:
  ChuffU16 mID;
  ChuffString8 mName;
};

// A new unsigned field of 1, 2 or 4 bytes holding 0; none for other widths.
std::unique_ptr<xbin> makeUnsignedField(uint32_t width);

// Writes the number as decimal text, without sign or padding.
void writeDecimal(ChuffOStream& out, uint32_t number);

#endif
