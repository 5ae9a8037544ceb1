#include "language/EndProlog.h"

EndProlog::~EndProlog() = default;

void EndProlog::dump(int) {
  IndentScope scope;
  listing() << scope.entryIndent() << "EndProlog ------" << std::endl;
}
