#ifndef QV_TEMPLATE_FORLOOP_H
#define QV_TEMPLATE_FORLOOP_H

#include "template/OpcodeNode.h"

#include <functional>

namespace kint {

struct Object;

// The code of the FOR statement
//   FOR v IN [REVERSE] expression [TAGGED [t IN] [tagexpression]] LOOP ... END LOOP;
// The statement compiler parses the statement and hands its parts here; the
// loop's behaviour follows entirely from the opcodes emitted.

// The four shapes of loop code.
enum class ForShape {
  SingleValue,  // the body runs once with v set to the value
  List,         // v walks the cells of a list (also every TAGGED loop)
  Range,        // v counts from one end of a range to the other
  RunTime,      // the kind of value is only known when the loop runs
};

// What the loop's expression is, as the expression compiler sees it.
enum class ForExpressionForm {
  Constant,  // a folded constant value
  Operator,  // an operator node
  Other,     // a variable, a call, a path
};

struct ForShapeChoice {
  ForShape mShape;
  bool mListExpression;  // a constant list or a "," expression: surely a list
};

// constant is the value of a Constant expression, operatorText the operator
// of an Operator expression (the others ignore them).
ForShapeChoice chooseForShape(bool tagged, ForExpressionForm form, Object* constant, const char* operatorText);

struct ForLoopParts {
  SourcePosition mPosition;  // of the token after FOR: carried by the code before the body
  Object* mControl;          // v, a variable symbol
  Object* mTagVariable;      // t, or null when the loop names no tag variable
  bool mReverse;
  ForShapeChoice mShape;
  std::function<void(OpcodeNode**& tail)> mExpression;
  std::function<void(OpcodeNode**& tail)> mTagExpression;  // empty without a tag expression
  // Compiles the statements of the body, with exitTarget as the target of
  // EXIT statements, and returns the position of the END that closes them.
  std::function<SourcePosition(OpcodeNode**& tail, Object* exitTarget)> mBody;
  // A variable of the loop's own, in no symbol table (inside a function it
  // joins the function's private variables, so it is kept per call).
  std::function<Object*(const char* name)> mNewPrivateVariable;
};

// Appends the loop's code at the tail.
void emitForLoop(OpcodeNode**& tail, const ForLoopParts& parts);

}  // namespace kint

#endif
