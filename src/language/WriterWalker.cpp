/*
 * Writes each class once, marking it before its dependencies are walked so that a cycle ends.
 */
#include "language/WriterWalker.h"

#include "language/ClassSymbol.h"

int WriterWalker::visit(ClassSymbol* symbol, int, bool) {
  if (symbol->isWritten()) return kSkip;
  symbol->setWritten(true);
  return kEnter;
}

int WriterWalker::act(ClassSymbol* symbol, int, bool) { return symbol->writeClass(mOutput) ? kEnter : kRefuse; }
