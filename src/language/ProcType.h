#ifndef QV_LANGUAGE_PROCTYPE_H
#define QV_LANGUAGE_PROCTYPE_H

#include "language/TypeInfo.h"

class ProcSymbol;

// The type of a procedure as a value: how a call of it is emitted. The
// compiler makes no object of these classes; the type code, the operator
// rules and the type tag stay undefined, so none of them may be asked of a
// procedure type.
class ProcType : public TypeInfo {
public:
  explicit ProcType(std::string name) : TypeInfo(std::move(name)) {}
  ~ProcType() override;

  int getVmType() const override { return 0; }

  // Appends the call of the procedure, its arguments on the stack.
  virtual void emitCall(CodeStream& code, ProcSymbol* procedure) = 0;
  virtual bool isUserProc() const = 0;
};

// A procedure written in ICE: called with INVOKE.
class UserProcType : public ProcType {
public:
  explicit UserProcType(std::string name) : ProcType(std::move(name)) {}
  ~UserProcType() override;

  void emitCall(CodeStream& code, ProcSymbol* procedure) override;
  bool isUserProc() const override { return true; }
};

// A procedure of the system's built-in table: called with INVOKEBUILTIN.
class BuiltinProcType : public ProcType {
public:
  explicit BuiltinProcType(std::string name) : ProcType(std::move(name)) {}
  ~BuiltinProcType() override;

  void emitCall(CodeStream& code, ProcSymbol* procedure) override;
  bool isUserProc() const override { return false; }
};

#endif
