#ifndef QV_LANGUAGE_OPCODE_H
#define QV_LANGUAGE_OPCODE_H

#include <cstdint>

class ChuffOStream;
class ProcSymbol;

// One instruction of a code stream: its size in bytes, its offset in the
// class's code once offsets are assigned, and its byte encoding.
class OpCode {
public:
  OpCode() = default;
  virtual ~OpCode();
  OpCode(const OpCode&) = delete;
  OpCode& operator=(const OpCode&) = delete;

  virtual uint32_t size() const = 0;
  // Writes the instruction's bytes; false when it cannot be encoded.
  virtual bool VMF(ChuffOStream& out) const = 0;
  virtual void setOffset(uint32_t offset) { mOffset = offset; }
  uint32_t getOffset() const { return mOffset; }

private:
  uint32_t mOffset = 0;
};

// The mark of a method's start: no bytes of its own; its offset becomes the
// procedure's code offset.
class MethodLabel : public OpCode {
public:
  explicit MethodLabel(ProcSymbol* procedure) : mProcedure(procedure) {}
  ~MethodLabel() override;
  uint32_t size() const override { return 0; }
  bool VMF(ChuffOStream&) const override { return true; }
  void setOffset(uint32_t offset) override;

private:
  ProcSymbol* mProcedure;
};

#endif
