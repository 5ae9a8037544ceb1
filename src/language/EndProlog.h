#ifndef QV_LANGUAGE_ENDPROLOG_H
#define QV_LANGUAGE_ENDPROLOG_H

#include "language/StmtNode.h"

// Marks where the generated prolog of a procedure ends and the statements
// written in it begin.
class EndProlog : public StmtNode {
public:
  EndProlog() = default;
  ~EndProlog() override;

  void xgen(CodeStream& code) override;
  void dump(int level) override;
};

#endif
