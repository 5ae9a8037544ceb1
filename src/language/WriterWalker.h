#ifndef QV_LANGUAGE_WRITERWALKER_H
#define QV_LANGUAGE_WRITERWALKER_H

#include "language/ClassWalker.h"

class Chuff;

// Writes every class it reaches into a compiled-class file, each once and
// after the classes it depends on (act runs after the base class and the
// member types were walked).
class WriterWalker : public ClassWalker {
public:
  explicit WriterWalker(Chuff& output) : mOutput(output) {}
  int visit(ClassSymbol* symbol, int kind, bool isPublic) override;
  int act(ClassSymbol* symbol, int kind, bool isPublic) override;

private:
  Chuff& mOutput;
};

#endif
