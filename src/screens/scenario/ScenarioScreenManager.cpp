#include "screens/scenario/ScenarioScreenManager.h"

#include "assets/PackedFile.h"
#include "match/ScenarioChoice.h"
#include "match/UserRecord.h"
#include "util/ErrorLog.h"
#include "util/RCPtr.h"
#include "util/StringUtil.h"
#include "vm/ICEfunc.h"
#include "vm/VMProxy.h"
#include "vm/VirtualMachine.h"

namespace {

ScenarioScreenManager* gInstance = nullptr;

std::string defaultsText(const std::string& category, int32_t level, bool required) {
  return category + ", level " + std::to_string(level) + ", " + (required ? "" : "not ") + "required";
}

}  // namespace

ScenarioScreenManager* ScenarioScreenManager::getInstance() {
  if (gInstance == nullptr) gInstance = new ScenarioScreenManager;
  return gInstance;
}

ScenarioScreenManager* ScenarioScreenManager::findInstance() { return gInstance; }

void ScenarioScreenManager::destroyInstance() {
  ScenarioScreenManager* doomed = gInstance;
  gInstance = nullptr;
  delete doomed;
}

ScenarioScreenManager::ScenarioScreenManager() : mCurrentEntry(std::string(), std::string(), 1, true) {}

ScenarioScreenManager::~ScenarioScreenManager() {
  if (gInstance == this) gInstance = nullptr;
  ScenarioChoice::current().clear();
  // A later manager finds its own widgets and builds its own list.
  resetComponentsFound();
}

ScenarioGroup* ScenarioScreenManager::findGroup(const std::string& name) {
  for (ScenarioGroup& group : mGroups) {
    if (group.getName() == name) return &group;
  }
  return nullptr;
}

void ScenarioScreenManager::buildScenarioList() {
  // The list is the logged-in user's own: nothing of the user before stays.
  for (ScenarioGroup& group : mGroups) group.clearEntries();
  std::vector<std::string> candidates;
  UserRecord* users = UserRecord::getInstance();
  if (users->isLoggedIn()) {
    for (int number = 1;; ++number) {
      std::string path;
      if (!users->getStringRecord("scen" + std::to_string(number), path)) break;
      candidates.push_back(path);
    }
  } else {
    std::vector<std::string> names;
    tokenize(kBuiltInScenarios, " ", names);
    for (const std::string& name : names) candidates.push_back("Scenarios/" + name + ".vmf");
  }

  std::vector<std::string> levels;
  {
    PackedFile file;
    file.open(kLevelFile);
    if (!file.eof()) {
      char buffer[256];
      while (file.getline(buffer, sizeof buffer) == 1) {
        std::vector<std::string> words;
        tokenize(std::string("Scenarios/") + buffer, " \r\n", words);
        if (!words.empty()) levels.push_back(words[0]);
      }
    }
  }

  for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
    for (auto candidate = candidates.begin(); candidate != candidates.end(); ++candidate) {
      if (compareStringsNoCase(*candidate, *level) == 0) {
        const std::string moved = *candidate;
        candidates.erase(candidate);
        candidates.push_back(moved);
        break;
      }
    }
  }
  for (auto candidate = candidates.rbegin(); candidate != candidates.rend(); ++candidate) loadScenario(*candidate);
  // Then the protected scenarios the user holds an unlock record for.
  LoadProtectedScenario loader(this);
  users->forEachIntRecord(kUnlockPrefix, loader);
}

bool ScenarioScreenManager::isListed(const std::string& path) const {
  ScenarioEntry entry;
  for (const ScenarioGroup& group : mGroups) {
    if (group.findScenario(path, entry)) return true;
  }
  return false;
}

ScenarioScreenManager::Placing ScenarioScreenManager::placeScenario(const std::string& path, VirtualMachine* vm,
                                                                    const char* caller) {
  Placing placing;
  placing.group = kDefaultGroup;
  bool described = false;
  std::string descriptor;
  if (vm->definesMethod("getScenarioDescriptorString")) {
    ICEfunc<std::string> answer(vm, "getScenarioDescriptorString");
    described = answer.succeeded();
    descriptor = answer.getResult();
  }
  if (!described) {
    placing.problem = "can't get descriptor, defaulting to " + defaultsText(placing.group, placing.level, placing.required);
  } else {
    std::vector<std::string> words;
    tokenize(descriptor, " ", words);
    if (words.size() == 2 && !words[0].empty()) {
      const char digit = words[0].back();
      placing.group = words[0].substr(0, words[0].size() - 1) + kMenuSuffix;
      placing.level = digit >= '0' && digit <= '9' ? digit - '0' : 0;
      const char flag = words[1][0];
      if (flag == 'N' || flag == 'n') placing.required = false;
      if (flag == 'R' || flag == 'r') placing.required = true;
    } else {
      placing.problem = "invalid descriptor '" + descriptor + "', defaulting to " +
                        defaultsText(placing.group, placing.level, placing.required);
    }
  }
  if (placing.problem.empty() && findGroup(placing.group) == nullptr) {
    placing.problem = "descriptor '" + descriptor + "' names no category (" + kCategoryNames + "), so no menu lists it";
  }
  if (!placing.problem.empty() && ErrorLog::isEnabled('e')) {
    ErrorLog::printString(std::string(caller) + "(" + path + "): " + placing.problem);
  }
  return placing;
}

bool ScenarioScreenManager::loadScenario(const std::string& path) {
  RCPtr<VMProxy> proxy(new VMProxy(path, kScenarioSystemObject));
  if (!proxy->isLoaded()) {
    if (ErrorLog::isEnabled('e')) ErrorLog::printString("ScenarioScreenManager::loadScenario(" + path + "): can't load");
    return false;
  }
  VirtualMachine* vm = proxy->getVM();
  if (vm->definesMethod("auth")) {
    ICEfunc<std::string> auth(vm, "auth");
    if (auth.succeeded() && !hasValidUnlock(path, auth.getResult())) return false;
  }
  std::string title;
  if (vm->definesMethod("getTitle")) {
    ICEfunc<std::string> answer(vm, "getTitle");
    if (answer.succeeded()) title = answer.getResult();
  }
  const Placing placing = placeScenario(path, vm, "ScenarioScreenManager::loadScenario");
  if (ScenarioGroup* group = findGroup(placing.group)) {
    group->addScenario(path, title, placing.level, placing.required);
  }
  return true;
}
