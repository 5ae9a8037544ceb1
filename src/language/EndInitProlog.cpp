/*
 * Places the initialisation of data members between an Init procedure's prolog and its written
 * statements.
 */
#include "language/EndInitProlog.h"

#include "language/CodeGenAssert.h"
#include "language/CodeStream.h"
#include "language/InitProcNode.h"

EndInitProlog::~EndInitProlog() = default;

void EndInitProlog::xgen(CodeStream& code) {
  // The directly enclosing node must be the InitProcNode, whose getPrivateInit supplies the code.
  auto ipn = dynamic_cast<InitProcNode*>(getEnclosing());
  if (!ipn) {
    codeGenFailed("ipn");
    return;
  }
  code.commentLine("Initialize data members...");
  ipn->getPrivateInit()->gen(code);
  code.commentLine("Start of method body");
}
