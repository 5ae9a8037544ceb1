#ifndef QV_LANGUAGE_INTERFACEWALKER_H
#define QV_LANGUAGE_INTERFACEWALKER_H

#include "language/ClassWalker.h"

// The check of a compiled class's public interface: every class that a
// public member leads to must be a public class; base classes are always
// accepted. Members that are not public are not followed. Each class is
// entered once and marked as part of the interface.
class InterfaceWalker : public ClassWalker {
public:
  int visit(ClassSymbol* symbol, int kind, bool isPublic) override;
};

#endif
