/*
 * Keeps one category's scenarios in step with the current user's completion records and with the
 * radio menu of the group's name. refresh() pulls the marks out of the user record and then
 * redraws the rows; markCompleted() goes the other way, from the entry to the records, the user
 * file and the menu. The path ties these together: it identifies an entry, ends its record name
 * and is handed to the menu with its row.
 */
#include "match/ScenarioGroup.h"

#include "gui/ComponentTree.h"
#include "gui/RadioMenu.h"
#include "match/MatchChecks.h"
#include "match/UserRecord.h"
#include "util/ErrorLog.h"

#include <set>

ScenarioEntry::ScenarioEntry(const std::string& path, const std::string& title, int32_t level, bool required)
    : mPath(path), mTitle(title), mLevel(level), mRequired(required) {}

ScenarioGroup::ScenarioGroup(const std::string& menuName) : mName(menuName) {}

// The first entry of a path wins; a later call with another title or level changes nothing.
void ScenarioGroup::addScenario(const std::string& path, const std::string& title, int32_t level, bool required) {
  for (const ScenarioEntry& entry : mEntries) {
    if (entry.getPath() == path) return;
  }
  mEntries.emplace_back(path, title, level, required);
}

void ScenarioGroup::refresh() {
  loadCompletion();
  updateLocks();
  updateRadioMenu();
}

void ScenarioGroup::loadCompletion() {
  const UserRecord* users = UserRecord::getInstance();
  for (ScenarioEntry& entry : mEntries) {
    bool completed = false;
    // The presence of the record decides, not its value: a stored false is reported and still
    // counts as completed, since saveCompletion() writes nothing but true.
    if (users->getBoolRecord(kCompletedPrefix + entry.getPath(), completed)) {
      if (!completed) reportFailedCheck("ScenarioGroup::loadCompletion", "completed");
      entry.setCompleted(true);
    } else {
      // Needed after a change of user, or the marks of the earlier one would stay.
      entry.setCompleted(false);
    }
  }
}

void ScenarioGroup::saveCompletion() {
  UserRecord* users = UserRecord::getInstance();
  for (const ScenarioEntry& entry : mEntries) {
    if (entry.isCompleted()) users->setBoolRecord(kCompletedPrefix + entry.getPath(), true);
  }
}

bool ScenarioGroup::markCompleted(const std::string& path) {
  ScenarioEntry* found = nullptr;
  for (ScenarioEntry& entry : mEntries) {
    if (entry.getPath() == path) {
      found = &entry;
      break;
    }
  }
  // With nobody logged in the mark lives in the entry alone, and the next loadCompletion() takes
  // it away.
  if (found == nullptr) return false;
  found->setCompleted(true);
  saveCompletion();
  UserRecord* users = UserRecord::getInstance();
  if (users->isLoggedIn() && !users->saveCurrentUser()) {
    ErrorLog::printError("ScenarioGroup::markCompleted(%s): the user file could not be saved; the completion is "
                         "kept for the next save.\n",
                         path.c_str());
  }
  updateLocks();
  updateRadioMenu();
  return true;
}

bool ScenarioGroup::findScenario(const std::string& path, ScenarioEntry& entry) const {
  for (const ScenarioEntry& candidate : mEntries) {
    if (candidate.getPath() == path) {
      entry = candidate;
      return true;
    }
  }
  return false;
}

bool ScenarioGroup::allCompleted() const {
  for (const ScenarioEntry& entry : mEntries) {
    if (!entry.isCompleted()) return false;
  }
  return true;
}

void ScenarioGroup::updateLocks() {
  for (ScenarioEntry& entry : mEntries) entry.setLocked(false);
}

void ScenarioGroup::openAllLevels() {
  updateLocks();
  updateRadioMenu();
}

void ScenarioGroup::updateRadioMenu() {
  RadioMenu* menu = ComponentTree::getInstance()->crucialComponentPtrWithName<RadioMenu>(mName);
  if (menu == nullptr) return;
  // Taken before clear() so that the same row can be chosen again once the rows are rebuilt.
  const int selected = menu->selectedIndex();
  menu->clear();
  // A row without a leading blank is a heading, which the menu never
  // chooses: the player reads why the category is empty.
  if (mEntries.empty()) menu->setItemColor(menu->addItem(kEmptyText, kEmptyText), kLevelColor);
  // A heading goes before the first entry of its level, and entries are not sorted. Levels added
  // as 1, 1, 2, 1 give headings before the first and third entries, and the fourth stands under
  // "Level 2".
  std::set<int32_t> levelsShown;
  for (const ScenarioEntry& entry : mEntries) {
    if (levelsShown.insert(entry.getLevel()).second) {
      const std::string level = "Level " + std::to_string(entry.getLevel());
      menu->setItemColor(menu->addItem(level, level), kLevelColor);
    }
    const char mark = entry.isCompleted() ? kCompletedMark : ' ';
    const std::string text = std::string(" ") + mark + " " + entry.getTitle();
    menu->setItemColor(menu->addItem(entry.getPath(), text), kScenarioColor);
  }
  menu->selectItem(selected);
}
