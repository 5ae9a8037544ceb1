#ifndef QV_MATCH_SCENARIOGROUP_H
#define QV_MATCH_SCENARIOGROUP_H

#include "gui/FontLayout.h"

#include <cstdint>
#include <string>
#include <vector>

// One scenario of a category menu.
class ScenarioEntry {
public:
  ScenarioEntry() = default;
  ScenarioEntry(const std::string& path, const std::string& title, int32_t level, bool required);

  const std::string& getPath() const { return mPath; }
  const std::string& getTitle() const { return mTitle; }
  int32_t getLevel() const { return mLevel; }
  bool isRequired() const { return mRequired; }
  bool isCompleted() const { return mCompleted; }
  bool isLocked() const { return mLocked; }
  void setCompleted(bool completed) { mCompleted = completed; }
  void setLocked(bool locked) { mLocked = locked; }

private:
  std::string mPath;
  std::string mTitle;
  int32_t mLevel = 1;
  bool mRequired = true;
  bool mCompleted = false;
  bool mLocked = false;
};

// The scenarios of one category, behind the radio menu of that name, with
// the logged-in user's completion marks.
class ScenarioGroup {
public:
  static constexpr const char* kCompletedPrefix = "ScenarioCompleted-";
  // The mark before a completed scenario's title.
  static constexpr char kCompletedMark = FontLayout::kCheckMark;
  static constexpr signed char kLevelColor = 4;
  static constexpr signed char kScenarioColor = 13;
  // The one row of a category that lists nothing; it cannot be chosen.
  static constexpr const char* kEmptyText = "No scenarios in this category yet.";

  explicit ScenarioGroup(const std::string& menuName);

  const std::string& getName() const { return mName; }
  const std::vector<ScenarioEntry>& getEntries() const { return mEntries; }
  // Appends the scenario; a path the group holds already is not added again.
  void addScenario(const std::string& path, const std::string& title, int32_t level, bool required);
  // Forgets every entry (the list is built again for another user).
  void clearEntries() { mEntries.clear(); }
  void refresh();
  void loadCompletion();
  void saveCompletion();
  // Marks the entry of exactly this path completed and saves the user file.
  bool markCompleted(const std::string& path);
  bool findScenario(const std::string& path, ScenarioEntry& entry) const;
  bool allCompleted() const;
  void updateLocks();
  void openAllLevels();
  void updateRadioMenu();

private:
  std::string mName;
  std::vector<ScenarioEntry> mEntries;
};

#endif
