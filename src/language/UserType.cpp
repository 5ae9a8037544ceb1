#include "language/UserType.h"

#include "language/ClassSymbol.h"

UserType::~UserType() = default;

TypeInfo* UserType::arithmeticType(TypeInfo*) { return nullptr; }

TypeInfo* UserType::assignType(TypeInfo* source) {
  if (!source) return nullptr;
  if (auto other = dynamic_cast<const UserType*>(source)) {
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
