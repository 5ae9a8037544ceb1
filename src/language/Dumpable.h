#ifndef QV_LANGUAGE_DUMPABLE_H
#define QV_LANGUAGE_DUMPABLE_H

#include "language/IndentScope.h"
#include "util/debugstream.h"

#include <ostream>
#include <typeinfo>

// The compiler's listing stream: the null stream unless a class-set
// listing is asked for.
extern debugstream dumpStream;

// Base of everything the compiler can list: syntax-tree nodes and symbols.
// The character parameter is not used by the listing.
template <char Tag>
class Dumpable {
public:
  virtual ~Dumpable() = default;
  // The listing of the object and what it holds; level is the nesting
  // depth, passed on plus one to every listing it invokes.
  virtual void dump(int level) {
    (void)level;
    dumpTypeName();
  }
  // One line: the entry indent and the object's run-time type name.
  virtual void dumpTypeName() {
    IndentScope scope;
    dumpStream.getStream() << scope.entryIndent() << typeid(*this).name() << std::endl;
  }
};

#endif
