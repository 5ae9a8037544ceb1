// ICE sources (the classes players write): compiled by the game's compiler
// with the game folder's grammar tables, as the construction screens compile
// a vehicle, the class file written beside the source.

#include "CompilerFolder.h"
#include "FuzzSupport.h"

#include "language/ICECompiler.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::setUpProcess();
  qvfuzz::setUpCompilerFolder();
  qvfuzz::writePrefsFile("Vehicles/Fuzz.ice", qvfuzz::textOf(data, size));
  ICECompiler compiler;
  std::string errors;
  if (compiler.compile("Vehicles/Fuzz.ice", errors)) qvfuzz::reachedReader();
  return 0;
}
