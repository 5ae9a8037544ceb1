/*
 * Turns the command's second word into a gamma value, hands it to the display manager and, once
 * the display accepts it, writes it to the registry. A wrong word count or a value out of range is
 * answered with the usage text.
 */
#include "app/SetGammaCommand.h"

#include "app/GLDisplayManager.h"
#include "consoleqv/ConsoleShellHost.h"
#include "util/RegistryMap.h"

#include <cstdlib>
#include <sstream>

namespace {
constexpr double kGammaStep = 0.1;
constexpr double kMaxGamma = 2.0;
}  // namespace

std::string SetGammaCommand::executeArgs(const Words& words) {
  if (words.size() != 2) return getUsage();
  const std::string& word = words[1];
  GLDisplayManager* display = GLDisplayManager::getInstance();
  double value = std::strtod(word.c_str(), nullptr);
  // strtod gives 0 for a bare sign, which makes it a step: from gamma 1.0, "+" asks for 1.1, while
  // "+0.5" parses as 0.5 and is set as such.
  if (value == 0.0 && !word.empty()) {
    if (word[0] == '+') value = display->getGamma() + kGammaStep;
    if (word[0] == '-') value = display->getGamma() - kGammaStep;
  }
  // The negated test also turns away NaN, which strtod can return.
  if (!(value > 0.0) || value > kMaxGamma) return getUsage();
  if (!display->setGamma(static_cast<float>(value))) return "Gamma not set: the display refused " + word;
  std::ostringstream stored;
  stored << value;
  util::RegistryMap::lookup(ConsoleShellHost::kGammaKey).setString(stored.str());
  return "Gamma set to " + word;
}

std::string SetGammaCommand::getUsage() {
  std::ostringstream usage;
  usage << "SetGamma [newGamma between 0 and 2.0]: Sets the display gamma, currently "
        << static_cast<double>(GLDisplayManager::getInstance()->getGamma()) << ".\n";
  return usage.str();
}
