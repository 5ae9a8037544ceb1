/*
 * Lengthens the shared listing indent for each open scope and restores it afterwards.
 */
#include "language/IndentScope.h"

std::string dumpIndent;

namespace {
constexpr const char* kIndentStep = "  ";
}

IndentScope::IndentScope() : mSaved(dumpIndent) { dumpIndent += kIndentStep; }

IndentScope::~IndentScope() { dumpIndent = mSaved; }
