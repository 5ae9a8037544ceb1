#include "language/GenCoerced.h"

#include "language/FloatConst.h"
#include "language/IntConst.h"
#include "language/TypeInfo.h"

void genCoerced(CodeStream& code, TypeInfo* target, ExprNode* expression) {
  auto integer = dynamic_cast<IntConst*>(expression);
  if (integer && target && target->isFloat()) {
    // A new node of the arena; the constant itself emits nothing.
    (new FloatConst(static_cast<float>(integer->getValue())))->gen(code);
    return;
  }
  expression->gen(code);
  if (target) target->emitCoerce(code, expression->getType());
}
