#ifndef QV_LANGUAGE_CLASSSYMBOL_H
#define QV_LANGUAGE_CLASSSYMBOL_H

#include "language/Symbol.h"

class Chuff;
class GeneralSymbolTable;
class InitProcSymbol;
class SymbolTable;

// An ICE class. Its type is its UserType; its members live in its member
// table, whose parent scope is the base class's member table, so inherited
// members are found without copying. The class symbol does not own its
// table or its init procedure: they belong to the compilation's arena.
class ClassSymbol : public Symbol {
public:
  // The member table is a new child scope of outer (the base class's
  // member table), or a new root scope when outer is null.
  ClassSymbol(std::string name, SymbolTable* outer);
  // Takes the given member table; none is reported as the assertion
  // "members", and the class then has no members.
  ClassSymbol(std::string name, int unused, GeneralSymbolTable* members);
  ~ClassSymbol() override;

  // "name (0x5)" with the class ID of its type.
  // "class Name", then its members one step deeper.
  void dump(int level) override;
  std::string toString() const override;
  // A class has no parent symbol; its parent is its base class.
  void setParent(Symbol* parent) override;
  Symbol* getParent() const override;
  // A class defined in this compilation generates all its members.
  void gen(CodeStream& code) override;
  // The class walk: depth first through the base class and the classes its
  // members use, visiting each class before and acting on it after.
  bool walk(ClassWalker& walker, int kind, bool isPublic) override;
  // Class records are written by writeClass, not as members.
  bool writeVMF(ChuffChunkWriter& parent, bool definition) override;

  // The class record (CL chunk), then its members under it.
  bool writeClass(Chuff& output);
  // Writes this class and every class it depends on that is not written
  // yet, dependencies first.
  bool writeClasses(Chuff& output);

  GeneralSymbolTable* getMembers() const { return mMembers; }
  InitProcSymbol* getInitProc() const { return mInitProc; }
  ClassSymbol* getBaseClass() const;

  void setPublicClass(bool publicClass) { mPublicClass = publicClass; }
  bool isPublicClass() const { return mPublicClass; }
  void setDefinition(bool definition) { mDefinition = definition; }
  bool isDefinition() const { return mDefinition; }
  void setUsedAsBase(bool usedAsBase) { mUsedAsBase = usedAsBase; }
  bool isUsedAsBase() const { return mUsedAsBase; }
  void setInInterface(bool inInterface) { mInInterface = inInterface; }
  bool isInInterface() const { return mInInterface; }
  void setWritten(bool written) { mWritten = written; }
  bool isWritten() const { return mWritten; }
  // Opens or closes the member table's definition.
  void setClosed(bool closed);

private:
  void makeInitProc();

  GeneralSymbolTable* mMembers;
  InitProcSymbol* mInitProc = nullptr;
  bool mPublicClass = false;
  bool mDefinition = true;
  bool mUsedAsBase = false;
  bool mInInterface = false;
  bool mWritten = false;
};

#endif
