/*
 * Decides whether a component class may be fitted under the chosen scenario. Two lists of class
 * names, each split at spaces by its setter, are tested against the class tree of the machine's
 * code. The state is one shared object, so what the scenario sets holds until it is cleared.
 */
#include "match/ScenarioChoice.h"

#include "util/NamedValueTable.h"
#include "util/RCPtr.h"
#include "util/StringUtil.h"
#include "vm/VirtualMachine.h"
#include "vm/VmCode.h"

namespace {

constexpr const char* kAuthorizeAllFlag = "authorizeAll";

bool isKindOfAny(const VmCode& code, const std::string& className, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (code.isSubclass(className, name)) return true;
  }
  return false;
}

}  // namespace

ScenarioChoice& ScenarioChoice::current() {
  static ScenarioChoice choice;
  return choice;
}

void ScenarioChoice::clear() {
  mCategory.clear();
  clearComponents();
}

void ScenarioChoice::clearComponents() {
  mAllowedComponents.clear();
  mExcludedComponents.clear();
}

void ScenarioChoice::setAllowedComponents(const std::string& text) { tokenize(text, " ", mAllowedComponents); }

void ScenarioChoice::setExcludedComponents(const std::string& text) { tokenize(text, " ", mExcludedComponents); }

bool ScenarioChoice::isComponentAuthorized(const std::string& className, VirtualMachine* vm) const {
  const bool* all = namedFlags().find(kAuthorizeAllFlag);
  if (all != nullptr && *all) return true;
  RCPtr<VmCode> code = vm != nullptr ? vm->getCode() : RCPtr<VmCode>();
  // Without a machine or its code no kinship can be tested: an empty allowed list still admits the
  // class, a filled one does not.
  const bool allowed = mAllowedComponents.empty() || (code && isKindOfAny(*code, className, mAllowedComponents));
  // Exclusion wins: a class that descends from both an allowed and an excluded name is refused.
  if (allowed && code && isKindOfAny(*code, className, mExcludedComponents)) return false;
  return allowed;
}
