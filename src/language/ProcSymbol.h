#ifndef QV_LANGUAGE_PROCSYMBOL_H
#define QV_LANGUAGE_PROCSYMBOL_H

#include "language/Symbol.h"

#include <cstdint>
#include <vector>

class ProcNode;
class VarSymbol;

// A sub or function: its body node, its parameters in declaration order
// and the byte offset of its code, which its method label sets. Its type is
// the result type, none for a sub.
class ProcSymbol : public Symbol {
public:
  // Makes the body node: a function node when a result type is given, an
  // init node for the exact name "init", else a sub node.
  ProcSymbol(std::string name, TypeInfo* resultType, int token);
  ~ProcSymbol() override;

  // Generates the body.
  void gen(CodeStream& code) override;
  // Walks the result type (kind 3), then each parameter's type (kind 4),
  // all with the procedure's own public flag.
  bool walk(ClassWalker& walker, int kind, bool isPublic) override;
  // A DM chunk (with its parameters as FL children) when the method is
  // defined in this file, else an RM chunk.
  bool writeVMF(ChuffChunkWriter& parent, bool definition) override;

  // "function name() as Type" or "sub name()", then the procedure's tree.
  void dump(int level) override;

  virtual bool isUserProc() const = 0;
  virtual bool isInit() const { return false; }

  ProcNode* getBody() const { return mBody; }
  void addParam(VarSymbol* param) { mParams.push_back(param); }
  size_t getParamCount() const { return mParams.size(); }
  const std::vector<VarSymbol*>& getParams() const { return mParams; }
  std::vector<VarSymbol*>::const_iterator beginParams() const { return mParams.begin(); }
  std::vector<VarSymbol*>::const_iterator endParams() const { return mParams.end(); }
  std::vector<VarSymbol*>::const_reverse_iterator rbeginParams() const { return mParams.rbegin(); }
  std::vector<VarSymbol*>::const_reverse_iterator rendParams() const { return mParams.rend(); }
  uint32_t getCodeOffset() const { return mCodeOffset; }
  void setCodeOffset(uint32_t offset) { mCodeOffset = offset; }

private:
  ProcNode* mBody;
  std::vector<VarSymbol*> mParams;
  uint32_t mCodeOffset = 0;
};

#endif
