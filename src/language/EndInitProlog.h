#ifndef QV_LANGUAGE_ENDINITPROLOG_H
#define QV_LANGUAGE_ENDINITPROLOG_H

#include "language/EndProlog.h"

// The prolog marker of an Init procedure: the data members are initialised
// here. Its enclosing statement is the Init procedure's node.
class EndInitProlog : public EndProlog {
public:
  EndInitProlog() = default;
  ~EndInitProlog() override;
  // Initialises the data members of the class.
  void xgen(CodeStream& code) override;
};

#endif
