// icec [--game DIR] SOURCE...: the ICE compiler as a command; see
// IceCompileCommand.h.

#include "icec/IceCompileCommand.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) { return runIcec(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr); }
