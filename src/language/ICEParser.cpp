#include "language/ICEParser.h"

namespace {
const char kDefaultClassSearchPath[] = "Vehicles;Components/Physical;Components/Logical;Include;Scenarios";
}

ICEParser::ICEParser() : mClassSearchPath(kDefaultClassSearchPath) {}

ICEParser& ICEParser::getInstance() {
  static ICEParser parser;
  return parser;
}
