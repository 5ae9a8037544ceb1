/*
 * Decides whether an event triggers a transition: the type must agree, then the string, unless the
 * argument is empty.
 */
#include "consoleqv/tutorial/TutorialTransition.h"

#include "util/StringUtil.h"

namespace tutorial {

bool TutorialTransition::matches(int32_t type, const std::string& s) const {
  if (type != eventType) return false;
  return argument.empty() || (s.size() == argument.size() && compareStringsNoCase(s, argument) == 0);
}

}  // namespace tutorial
