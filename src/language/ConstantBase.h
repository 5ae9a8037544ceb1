#ifndef QV_LANGUAGE_CONSTANTBASE_H
#define QV_LANGUAGE_CONSTANTBASE_H

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

class ConstantChunkSet;

// A value of the constant pool: an integer, a float or a string. The pool
// orders them all integers first, then floats, then strings.
class ConstantBase {
public:
  static constexpr int kIntegerTag = 0;
  static constexpr int kFloatTag = 1;
  static constexpr int kStringTag = 2;

  ConstantBase() = default;
  virtual ~ConstantBase();

  // Puts the constant with its pool index into the chunk list it belongs to.
  virtual void addToChunks(ConstantChunkSet& chunks, uint16_t index) const = 0;
  virtual int typeTag() const = 0;
  // The pool's order; constants of different tags order by tag.
  virtual bool less(const ConstantBase& other) const = 0;
  virtual void print(std::ostream& out) const = 0;
  virtual std::string text() const = 0;
  virtual std::unique_ptr<ConstantBase> clone() const = 0;

protected:
  ConstantBase(const ConstantBase&) = default;
  ConstantBase& operator=(const ConstantBase&) = default;
};

#endif
