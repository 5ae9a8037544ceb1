/*
 * Prints the frame class's name, or an empty one without it.
 */
#include "language/ProcTraceBack.h"

#include "language/ClassSymbol.h"

std::ostream& ProcTraceBack::print(std::ostream& out) const {
  return out << "compiling " << (mFrameClass ? mFrameClass->getName() : std::string()) << "\n";
}
