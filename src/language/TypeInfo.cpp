/*
 * Sets the defaults that concrete types override. Loads and stores treat the value as an object
 * reference, arithmetic and comparison report an illegal operation, and type queries fall back on
 * one another. A new type therefore overrides just the operations it supports.
 */
#include "language/TypeInfo.h"

#include "language/CodeGenAssert.h"
#include "language/CodeStream.h"
#include "language/InstructionPrototypes.h"
#include "language/Symbol.h"

namespace {
// Shared by both branch methods, so a type that is no boolean gives the same message either way.
const char kNotABoolean[] = "NULL == \"This type cannot be used as a boolean!\"";
}  // namespace

TypeInfo::~TypeInfo() = default;

// Case counts here, unlike in Symbol::nameEquals.
bool TypeInfo::hasName(const std::string& name) const { return mName == name; }

const std::string& TypeInfo::getName() const { return mName; }

TypeInfo* TypeInfo::getParent() const { return mParent; }

void TypeInfo::setParent(TypeInfo* parent) { mParent = parent; }

// Assignment follows arithmeticType by default, and compareType follows assignType. Overriding
// arithmeticType thus changes all three, and overriding assignType changes comparison as well.
TypeInfo* TypeInfo::assignType(TypeInfo* source) { return arithmeticType(source); }

// Null means no logical result, so types take part in logical operations only by overriding this.
TypeInfo* TypeInfo::logicalType(TypeInfo*) { return nullptr; }

TypeInfo* TypeInfo::compareType(TypeInfo* other) { return assignType(other); }

bool TypeInfo::walk(ClassWalker&, int, bool) { return true; }

// Emits nothing, leaving the value on the stack as it is; types that need a conversion override
// it.
void TypeInfo::emitCoerce(CodeStream&, TypeInfo*) {}
void TypeInfo::emitCompare(CodeStream&) { codeGenIllegal("compare"); }
// These four use the object forms of the instructions; types held differently override them, as
// StringType does.
void TypeInfo::emitStoreRef(CodeStream& code) { code.append(OPCODE_SETOREF->make(nullptr, nullptr)); }
void TypeInfo::emitLoadRef(CodeStream& code) { code.append(OPCODE_GETOREF->make(nullptr, nullptr)); }
void TypeInfo::emitStoreField(CodeStream& code, Symbol* field) { code.append(OPCODE_SETOFIELD->make(field, nullptr)); }
void TypeInfo::emitLoadField(CodeStream& code, Symbol* field) { code.append(OPCODE_GETOFIELD->make(field, nullptr)); }
void TypeInfo::emitAdd(CodeStream&) { codeGenIllegal("add"); }
void TypeInfo::emitSubtract(CodeStream&) { codeGenIllegal("subtract"); }
void TypeInfo::emitMultiply(CodeStream&) { codeGenIllegal("multiply"); }
void TypeInfo::emitDivide(CodeStream&) { codeGenIllegal("divide"); }
void TypeInfo::emitExponent(CodeStream&) { codeGenIllegal("exponentiate"); }
void TypeInfo::emitNegate(CodeStream&) { codeGenIllegal("negate"); }
// The text is a phrase for the error message, like "create an array of" below, so it is worded to
// precede a type name.
void TypeInfo::emitPushOne(CodeStream&) { codeGenIllegal("push constant 1 of"); }
void TypeInfo::emitNot(CodeStream&) { codeGenIllegal("'not'"); }
void TypeInfo::emitNewArray(CodeStream&) { codeGenIllegal("create an array of"); }
void TypeInfo::emitBranch(CodeStream&, bool, OpLabel*, OpLabel*) { codeGenFailed(kNotABoolean); }
void TypeInfo::genBranchOn(CodeStream&, ExprNode*, bool, OpLabel*, OpLabel*) { codeGenFailed(kNotABoolean); }
