#include "language/TypeInfo.h"

#include "util/ErrorLog.h"

namespace {

void illegal(const char* what) { ErrorLog::suspend(__FILE__, __LINE__, what); }

const char kNotABoolean[] = "This type cannot be used as a boolean!";

}  // namespace

TypeInfo::~TypeInfo() = default;

bool TypeInfo::hasName(const std::string& name) const { return mName == name; }

const std::string& TypeInfo::getName() const { return mName; }

TypeInfo* TypeInfo::getParent() const { return mParent; }

void TypeInfo::setParent(TypeInfo* parent) { mParent = parent; }

TypeInfo* TypeInfo::assignType(TypeInfo* source) { return arithmeticType(source); }

TypeInfo* TypeInfo::logicalType(TypeInfo*) { return nullptr; }

TypeInfo* TypeInfo::compareType(TypeInfo* other) { return assignType(other); }

bool TypeInfo::walk(ClassWalker&, int, bool) { return true; }

void TypeInfo::genCoerce(CodeStream&, TypeInfo*) {}
void TypeInfo::genCompare(CodeStream&) { illegal("Illegal to compare this type!"); }
// The reference and field forms exist for every type; the code generator's
// per-type emission defines them.
void TypeInfo::genStoreRef(CodeStream&) { illegal("Illegal to store this type through a reference!"); }
void TypeInfo::genLoadRef(CodeStream&) { illegal("Illegal to load this type through a reference!"); }
void TypeInfo::genStoreField(CodeStream&, Symbol*) { illegal("Illegal to store a field of this type!"); }
void TypeInfo::genLoadField(CodeStream&, Symbol*) { illegal("Illegal to load a field of this type!"); }
void TypeInfo::genAdd(CodeStream&) { illegal("Illegal to add this type!"); }
void TypeInfo::genSubtract(CodeStream&) { illegal("Illegal to subtract this type!"); }
void TypeInfo::genMultiply(CodeStream&) { illegal("Illegal to multiply this type!"); }
void TypeInfo::genDivide(CodeStream&) { illegal("Illegal to divide this type!"); }
void TypeInfo::genPower(CodeStream&) { illegal("Illegal to exponentiate this type!"); }
void TypeInfo::genNegate(CodeStream&) { illegal("Illegal to negate this type!"); }
void TypeInfo::genPushOne(CodeStream&) { illegal("Illegal to push constant 1 of this type!"); }
void TypeInfo::genNot(CodeStream&) { illegal("Illegal to 'not' this type!"); }
void TypeInfo::genNewArray(CodeStream&) { illegal("Illegal to create an array of this type!"); }
void TypeInfo::genBranch(CodeStream&, bool, OpLabel*, OpLabel*) { illegal(kNotABoolean); }
void TypeInfo::genCondition(CodeStream&, ExprNode*, bool, OpLabel*, OpLabel*) { illegal(kNotABoolean); }
