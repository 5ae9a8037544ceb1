#ifndef QV_LANGUAGE_VARSYMBOL_H
#define QV_LANGUAGE_VARSYMBOL_H

#include "language/Symbol.h"

// A field, a variable or a parameter.
class VarSymbol : public Symbol {
public:
  VarSymbol(std::string name, TypeInfo* type, int token);
  ~VarSymbol() override;

  // Walks the class of its type.
  bool walk(ClassWalker& walker, int kind, bool isPublic) override;
  // "name as Type".
  void dump(int level) override;
  // One FL chunk: its type code, element type code 0, the definition flag.
  bool writeVMF(ChuffChunkWriter& parent, bool definition) override;
};

#endif
