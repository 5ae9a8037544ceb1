/*
 * Supplies the walk's default closing answer, which accepts the class.
 */
#include "language/ClassWalker.h"

ClassWalker::~ClassWalker() = default;

int ClassWalker::act(ClassSymbol*, int, bool) { return kEnter; }
