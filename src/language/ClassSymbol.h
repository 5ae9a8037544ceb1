#ifndef QV_LANGUAGE_CLASSSYMBOL_H
#define QV_LANGUAGE_CLASSSYMBOL_H

#include "language/Symbol.h"

class Chuff;
class GeneralSymbolTable;

// An ICE class: its type is its UserType; its member table (not owned) may
// be absent.
class ClassSymbol : public Symbol {
public:
  ClassSymbol(std::string name, GeneralSymbolTable* members) : Symbol(std::move(name), nullptr), mMembers(members) {}
  ~ClassSymbol() override;

  GeneralSymbolTable* getMembers() const { return mMembers; }
  bool isDefinition() const { return mDefinition; }
  void setDefinition(bool definition) { mDefinition = definition; }
  bool isUsedAsBase() const { return mUsedAsBase; }
  void setUsedAsBase(bool usedAsBase) { mUsedAsBase = usedAsBase; }
  bool isInInterface() const { return mInInterface; }
  void setInInterface(bool inInterface) { mInInterface = inInterface; }

  // The CL chunk, then the member chunks below it. A class whose type is
  // not a class type reports the assertion "type" and writes nothing.
  bool writeClass(Chuff& output);

private:
  GeneralSymbolTable* mMembers;
  bool mDefinition = true;
  bool mUsedAsBase = false;
  bool mInInterface = false;
};

#endif
