#ifndef QV_LANGUAGE_CONSTANT_H
#define QV_LANGUAGE_CONSTANT_H

#include "language/ConstantBase.h"

#include <cstdint>
#include <string>

// One pool constant of a value type: Constant<int32_t>, Constant<float> and
// Constant<std::string> (whose strings are interned as ConstantString).
template <class T>
class Constant : public ConstantBase {
public:
  explicit Constant(T value) : mValue(std::move(value)) {}
  Constant(const Constant&) = default;
  ~Constant() override = default;

  const T& value() const { return mValue; }

  void addToChunks(ConstantChunkSet& chunks, uint16_t index) const override;
  int typeTag() const override;
  bool less(const ConstantBase& other) const override;
  void print(std::ostream& out) const override { out << text(); }
  std::string text() const override;
  std::unique_ptr<ConstantBase> clone() const override { return std::make_unique<Constant>(*this); }

protected:
  // Same tag: compares the values in the pool's order.
  bool lessValue(const Constant& other) const;

private:
  T mValue;
};

template <class T>
bool Constant<T>::less(const ConstantBase& other) const {
  if (typeTag() != other.typeTag()) return typeTag() < other.typeTag();
  return lessValue(static_cast<const Constant&>(other));
}

template <>
int Constant<int32_t>::typeTag() const;
template <>
int Constant<float>::typeTag() const;
template <>
int Constant<std::string>::typeTag() const;
template <>
bool Constant<int32_t>::lessValue(const Constant& other) const;
template <>
bool Constant<float>::lessValue(const Constant& other) const;
template <>
bool Constant<std::string>::lessValue(const Constant& other) const;
template <>
std::string Constant<int32_t>::text() const;
template <>
std::string Constant<float>::text() const;
template <>
std::string Constant<std::string>::text() const;
template <>
void Constant<int32_t>::addToChunks(ConstantChunkSet& chunks, uint16_t index) const;
template <>
void Constant<float>::addToChunks(ConstantChunkSet& chunks, uint16_t index) const;
template <>
void Constant<std::string>::addToChunks(ConstantChunkSet& chunks, uint16_t index) const;

// A string constant as the pool keeps it: listed between double quotes,
// written to the short-string chunk or, above 255 bytes, an ST chunk.
class ConstantString : public Constant<std::string> {
public:
  explicit ConstantString(std::string value) : Constant<std::string>(std::move(value)) {}
  ConstantString(const ConstantString&) = default;
  ~ConstantString() override;

  void addToChunks(ConstantChunkSet& chunks, uint16_t index) const override;
  std::string text() const override;
  std::unique_ptr<ConstantBase> clone() const override { return std::make_unique<ConstantString>(*this); }
};

#endif
