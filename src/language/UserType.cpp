/*
 * Decides how class types combine by walking their base chains: assignment and coercion both rest
 * on isSubclassOf, asked in one direction and then the other. Assignment accepts a base object for
 * a derived target, and emitCoerce then adds the cast that checks it at run time.
 */
#include "language/UserType.h"

#include "language/ClassSymbol.h"
#include "language/CodeGenAssert.h"
#include "language/CodeStream.h"
#include "language/InstructionPrototypes.h"

UserType::~UserType() = default;

TypeInfo* UserType::arithmeticType(TypeInfo*) { return nullptr; }

TypeInfo* UserType::assignType(TypeInfo* source) {
  if (!source) return nullptr;
  if (auto other = dynamic_cast<const UserType*>(source)) {
    // With B derived from A, A takes a B and B takes an A; the result is the receiver both times.
    return other->isSubclassOf(this) || isSubclassOf(other) ? this : nullptr;
  }
  return source->isNull() ? this : nullptr;
}

bool UserType::walk(ClassWalker& walker, int kind, bool isPublic) {
  return mClassSymbol ? mClassSymbol->walk(walker, kind, isPublic) : true;
}

bool UserType::isSubclassOf(const UserType* other) const {
  // The second cursor moves at half speed; meeting it means a circle.
  const TypeInfo* step = this;
  // On a circle A, B, A the cursors stand at B and A, then A and B, then B and B, where the walk
  // ends with both types tested.
  const TypeInfo* behind = this;
  bool moveBehind = false;
  while (step) {
    if (step == other) return true;
    step = step->getParent();
    if (moveBehind) behind = behind->getParent();
    moveBehind = !moveBehind;
    if (step == behind) return false;
  }
  return false;
}

void UserType::emitCoerce(CodeStream& code, TypeInfo* source) {
  if (!source) {
    codeGenFailed("source");
    return;
  }
  // Null must leave here, ahead of the test that reports a source that is not a class.
  if (source->isNull()) return;
  auto other = dynamic_cast<UserType*>(source);
  const std::string message = "Can't coerce value of type " + source->getName() + " to " +
                              (mClassSymbol ? mClassSymbol->getName() : getName()) + " (see log)";
  if (!other) {
    codeGenFailed(message);
    return;
  }
  if (other->isSubclassOf(this)) return;
  if (!isSubclassOf(other)) codeGenFailed(message);
  code.append(OPCODE_DOWNCAST->make(mClassSymbol, nullptr));
}

void UserType::emitCompare(CodeStream& code) { code.append(OPCODE_OCMP->make(nullptr, nullptr)); }
void UserType::emitNewArray(CodeStream& code) { code.append(OPCODE_NEWOARRAY->make(nullptr, nullptr)); }
