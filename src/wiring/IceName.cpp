/*
 * Tests a name by letting the compiler's rule rewrite a copy.
 */
#include "wiring/IceName.h"

#include "language/ICECompiler.h"

bool isIceIdentifier(const std::string& name) {
  std::string made = name;
  ICECompiler::makeIdentifier(made);
  return made == name;
}
