#include "language/Constant.h"

#include "assets/VmfConstantWriters.h"
#include "language/CodeStreamAssert.h"

#include <cstring>
#include <sstream>

ConstantBase::~ConstantBase() = default;
ConstantString::~ConstantString() = default;

namespace {

// Floats are keyed by their bit pattern mapped onto an unsigned order that
// follows the numbers: -0.0 sorts just below 0.0, and every NaN pattern is
// one entry of its own above or below all numbers, never equal to a number.
uint32_t floatKey(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
}

}  // namespace

template <>
int Constant<int32_t>::typeTag() const {
  return kIntegerTag;
}
template <>
int Constant<float>::typeTag() const {
  return kFloatTag;
}
template <>
int Constant<std::string>::typeTag() const {
  return kStringTag;
}

template <>
bool Constant<int32_t>::lessValue(const Constant& other) const {
  return mValue < other.mValue;
}
template <>
bool Constant<float>::lessValue(const Constant& other) const {
  return floatKey(mValue) < floatKey(other.mValue);
}
template <>
bool Constant<std::string>::lessValue(const Constant& other) const {
  // Byte by byte as unsigned bytes; a prefix is less than the longer string.
  size_t common = std::min(mValue.size(), other.mValue.size());
  int order = std::memcmp(mValue.data(), other.mValue.data(), common);
  if (order != 0) return order < 0;
  return mValue.size() < other.mValue.size();
}

template <>
std::string Constant<int32_t>::text() const {
  return std::to_string(mValue);
}
template <>
std::string Constant<float>::text() const {
  std::ostringstream out;
  out << static_cast<double>(mValue);
  return out.str();
}
template <>
std::string Constant<std::string>::text() const {
  return mValue;
}

template <>
void Constant<int32_t>::addToChunks(ConstantChunkSet& chunks, uint16_t index) const {
  chunks.addInteger(index, mValue);
}
template <>
void Constant<float>::addToChunks(ConstantChunkSet& chunks, uint16_t index) const {
  chunks.addFloat(index, mValue);
}
template <>
void Constant<std::string>::addToChunks(ConstantChunkSet&, uint16_t) const {
  codeStreamFailed("NULL == \"Don't instantiate Constant<string>; use ConstantString instead\"");
}

void ConstantString::addToChunks(ConstantChunkSet& chunks, uint16_t index) const { chunks.addString(index, value()); }

std::string ConstantString::text() const { return "\"" + value() + "\""; }
