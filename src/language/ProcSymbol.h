#ifndef QV_LANGUAGE_PROCSYMBOL_H
#define QV_LANGUAGE_PROCSYMBOL_H

#include "language/Symbol.h"

#include <cstdint>
#include <vector>

class VarSymbol;

// A sub or function: its parameters in order (not owned) and the byte
// offset of its first instruction, which its method label sets.
class ProcSymbol : public Symbol {
public:
  ProcSymbol(std::string name, TypeInfo* resultType) : Symbol(std::move(name), resultType) {}
  ~ProcSymbol() override;

  int getCategory() const override { return 1; }
  void addParam(VarSymbol* param) { mParams.push_back(param); }
  size_t getParamCount() const { return mParams.size(); }
  const std::vector<VarSymbol*>& getParams() const { return mParams; }
  uint32_t getCodeOffset() const { return mCodeOffset; }
  void setCodeOffset(uint32_t offset) { mCodeOffset = offset; }

  // A DM chunk (with its parameters as FL children) when the method is
  // defined in this file, else an RM chunk.
  bool writeVMF(ChuffChunkWriter& parent, bool definition) override;

private:
  std::vector<VarSymbol*> mParams;
  uint32_t mCodeOffset = 0;
};

#endif
