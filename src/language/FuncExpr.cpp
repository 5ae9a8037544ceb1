/*
 * Turns a procedure call in the syntax tree into code and into an entry of the listing. Code
 * generation walks arguments and parameters from the last to the first, then either invokes a
 * built-in directly or lets the receiver emit the call. While it runs, trace records hold the
 * procedure and the argument being generated, so a message can say where it arose.
 */
#include "language/FuncExpr.h"

#include "language/ArgTraceBack.h"
#include "language/CodeStream.h"
#include "language/ExprList.h"
#include "language/FuncTraceBack.h"
#include "language/GenCoerced.h"
#include "language/InstructionPrototypes.h"
#include "language/ProcSymbol.h"
#include "language/SuperExpr.h"
#include "language/VarSymbol.h"

// The node is tracked before an empty argument list is made, so both are
// entered.
FuncExpr::FuncExpr(ProcSymbol* procedure, ExprNode* receiver, ExprList* arguments)
    : ExprNode(procedure->getType()), mReceiver(receiver), mProcedure(procedure), mArguments(arguments) {
  // The other methods use the list without testing it, so it must not stay null.
  if (!mArguments) mArguments = new ExprList;
}

FuncExpr::FuncExpr(const FuncExpr& other) = default;

FuncExpr::~FuncExpr() = default;

bool FuncExpr::hasSideEffects() const {
  // A user procedure counts as having effects whatever its body does; for any other, only the
  // receiver and the arguments decide.
  if (mProcedure->isUserProc()) return true;
  if (mReceiver && mReceiver->hasSideEffects()) return true;
  return mArguments->anySideEffects();
}

void FuncExpr::dump(int level) {
  IndentScope scope;
  listing() << scope.entryIndent() << "FuncExpr" << std::endl;
  IndentScope inner;
  const std::string& indent = inner.entryIndent();
  if (mReceiver) {
    listing() << indent << "on" << std::endl;
    mReceiver->dump(level + 1);
    // A call on SUPER names nothing more.
    if (dynamic_cast<SuperExpr*>(mReceiver)) return;
  }
  listing() << indent << mProcedure->getName() << "(" << std::endl;
  mArguments->dump(level + 1);
  listing() << indent << ")" << std::endl;
}

void FuncExpr::xgen(CodeStream& code) {
  const std::string name = "FuncExpr::xgen for " + mProcedure->getName();
  IndentScope scope;
  codeGenTrace.getStream() << scope.entryIndent() << "Entering " << name << std::endl;
  {
    FuncTraceBack call(mProcedure);
    // Counts down because the last argument comes first: with three arguments the trace records
    // carry 3, 2 and 1.
    int32_t number = mArguments->size();
    auto parameter = mProcedure->rbeginParams();
    // Parameters are walked in reverse to match the stored order of the arguments. The walk ends
    // with the shorter list, so surplus arguments emit nothing.
    for (auto argument = mArguments->begin(); argument != mArguments->end() && parameter != mProcedure->rendParams();
         ++argument, ++parameter, --number) {
      ArgTraceBack record(number);
      genCoerced(code, (*parameter)->getType(), *argument);
    }
    if (!mReceiver) {
      code.append(OPCODE_INVOKEBUILTIN->make(mProcedure, nullptr));
    } else {
      mReceiver->gen(code);
      mReceiver->genInvoke(code, mProcedure);
    }
  }
  codeGenTrace.getStream() << scope.entryIndent() << "Leaving  " << name << std::endl;
}
