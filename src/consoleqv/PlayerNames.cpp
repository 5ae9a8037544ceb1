/*
 * Guards the identifier reduction: a name without a letter, digit, underscore or space is answered
 * with an empty string.
 */
#include "consoleqv/PlayerNames.h"

#include "language/ICECompiler.h"

#include <algorithm>
#include <cctype>

std::string reducePlayerName(const std::string& name) {
  const bool keeps = std::any_of(name.begin(), name.end(), [](char c) {
    // isalnum is undefined for negative char values.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ' ';
  });
  if (!keeps) return std::string();
  std::string reduced = name;
  ICECompiler::makeIdentifier(reduced);
  return reduced;
}
