/*
 * Judges a class that the walk reaches: entered, skipped as private or already seen, or refused as
 * not public.
 */
#include "language/InterfaceWalker.h"

#include "language/ClassSymbol.h"

namespace {
constexpr int kBaseKind = 1;
}

int InterfaceWalker::visit(ClassSymbol* symbol, int kind, bool isPublic) {
  if ((kind > kBaseKind && !isPublic) || symbol->isInInterface()) return kSkip;
  // Marked before the verdict, so a refused class too is skipped when it is met again.
  symbol->setInInterface(true);
  return kind == kBaseKind || symbol->isPublicClass() ? kEnter : kRefuse;
}
