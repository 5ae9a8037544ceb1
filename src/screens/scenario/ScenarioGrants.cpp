// Compiled alone: it registers at start-up through a file-scope object, which a batch would link into every program that uses any file of it.
#include "screens/scenario/ScenarioScreenManager.h"
#include "match/UserRecord.h"
#include "util/ConsoleCommand.h"
#include "util/ErrorLog.h"
#include "util/NamedValueTable.h"
#include "util/RCPtr.h"
#include "util/StringUtil.h"
#include "vm/ICEfunc.h"
#include "vm/VMProxy.h"
#include "vm/VirtualMachine.h"
#include "vm/VmCode.h"

namespace {

// "unlockall": every category's entries unlocked in memory only.
class UnlockAllCommand : public ConsoleCommand {
public:
  UnlockAllCommand() : ConsoleCommand("unlockall") {}
  std::string executeArgs(const Words&) override {
    ScenarioScreenManager::getInstance()->openAllScenarios();
    return "All scenarios unlocked.";
  }
  std::string getUsage() override {
    return "Unlocks all scenarios in all categories.  This status is not saved with the user.  Original progress can "
           "be restored by restarting the game.\n";
  }
  bool showInHelp() override { return false; }
};

UnlockAllCommand gUnlockAll;

}  // namespace

void anchorScenarioCommands() {}

// Ties an unlock to one user name, one user ID and one auth text: a 32-bit FNV-1a hash over the
// three. grantNewScenario stores the value and hasValidUnlock computes it again, so any change to
// the text or the constants makes the records users already hold stop matching.
int32_t ScenarioScreenManager::unlockCheckValue(const std::string& user, int32_t id, const std::string& authText) {
  // The line feeds keep the fields apart: without them user "a1" with ID 2 and user "a" with ID 12
  // would both begin "a12" and share their values.
  const std::string text = user + "\n" + std::to_string(id) + "\n" + authText;
  uint32_t hash = 2166136261u;
  for (const char c : text) {
    // Where char is signed, a byte above 127 would otherwise extend its sign into the upper 24
    // bits and give another hash.
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  return static_cast<int32_t>(hash);
}

// False too when nobody is logged in, or when the user has no record for this path or no "ID"
// record; both numbers are read before the comparison.
bool ScenarioScreenManager::hasValidUnlock(const std::string& path, const std::string& authText) {
  const UserRecord* users = UserRecord::getInstance();
  int32_t record = 0;
  int32_t id = 0;
  if (!users->isLoggedIn() || !users->getIntRecord(kUnlockPrefix + path, record) ||
      !users->getIntRecord("ID", id)) {
    return false;
  }
  return record == unlockCheckValue(users->getCurrentUserName(), id, authText);
}

// Writes the record that later lets hasValidUnlock pass for this path. A scenario without an auth
// method needs none, so the answer is true with nothing written. The record goes into the user's
// records only; saving the user is left to the caller.
bool ScenarioScreenManager::grantNewScenario(const std::string& path) {
  RCPtr<VMProxy> proxy(new VMProxy(path, kScenarioSystemObject));
  if (!proxy->isLoaded()) {
    if (ErrorLog::isEnabled('e')) {
      ErrorLog::printString("ScenarioScreenManager::grantNewScenario(" + path + "): can't load scenario");
    }
    return false;
  }
  VirtualMachine* vm = proxy->getVM();
  if (!vm->definesMethod("auth")) return true;
  ICEfunc<std::string> auth(vm, "auth");
  if (!auth.succeeded()) return true;
  UserRecord* users = UserRecord::getInstance();
  if (!users->isLoggedIn()) return false;
  int32_t id = 0;
  if (!users->getIntRecord("ID", id)) {
    if (ErrorLog::isEnabled('e')) {
      ErrorLog::printString("ScenarioScreenManager::grantNewScenario(" + path + "): obsolete user " +
                            users->getCurrentUserName());
    }
    return false;
  }
  return users->setIntRecord(kUnlockPrefix + path, unlockCheckValue(users->getCurrentUserName(), id, auth.getResult()));
}

// Takes each integer record's name and cuts the prefix off to get the scenario's path. The value
// is ignored here because loadScenario checks it against the scenario's own auth text.
void LoadProtectedScenario::operator()(std::string name, int32_t&) {
  const std::string prefix = ScenarioScreenManager::kUnlockPrefix;
  if (name.compare(0, prefix.size(), prefix) != 0) return;
  mManager->loadScenario(name.substr(prefix.size()));
}

// Reaches only entries the groups hold now: a protected scenario that loadScenario refused is not
// among them and stays unlisted.
void ScenarioScreenManager::openAllScenarios() {
  for (ScenarioGroup& group : mGroups) group.openAllLevels();
}
