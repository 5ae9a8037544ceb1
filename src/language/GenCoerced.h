#ifndef QV_LANGUAGE_GENCOERCED_H
#define QV_LANGUAGE_GENCOERCED_H

class CodeStream;
class ExprNode;
class TypeInfo;

// Generates the expression with its value converted to the target type.
// An integer constant wanted as a Float becomes a float constant at compile
// time; any other value is converted by the target type's coercion.
void genCoerced(CodeStream& code, TypeInfo* target, ExprNode* expression);

#endif
