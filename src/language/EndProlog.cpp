/*
 * Adds just a comment line to the code, so the marker itself produces no instruction.
 */
#include "language/EndProlog.h"

#include "language/CodeStream.h"

EndProlog::~EndProlog() = default;

void EndProlog::dump(int) {
  IndentScope scope;
  listing() << scope.entryIndent() << "EndProlog ------" << std::endl;
}

void EndProlog::xgen(CodeStream& code) { code.commentLine("Start of method body"); }
