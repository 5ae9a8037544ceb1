/*
 * Picks music by scenario category and hands track numbers to the shared player. The constructor
 * builds the categories from settings or built-in lists; playCategory then makes one current and
 * has playRandomTrack draw from it by weight. Whether music is enabled is decided once, at
 * construction, and the play and reset calls do nothing while it is off.
 */
#include "sound/CDManager.h"

#include "sound/CDAudio.h"
#include "sound/SoundShellHost.h"
#include "util/RegistryMap.h"
#include "util/StringUtil.h"

#include <climits>
#include <cstdlib>
#include <vector>

namespace {

constexpr const char* kSettingsPrefix = "user/audio/";
constexpr const char* kOpeningTrackName = "openingTrack";
constexpr const char* kCategorySuffix = "Category";
constexpr int kDefaultOpeningTrack = 2;
constexpr int kFallbackTrack = 1;

struct CategoryDefault {
  const char* name;
  const char* list;
};
// In the order the manager keeps them.
const CategoryDefault kDefaults[CDManager::kCategoryCount] = {
    {"Battle", "3,4 4,2 8,3 6,4 7,1"},
    {"Misc", "10,4 14,2 9,3 2,2"},
    {"Sports", "6,4 7,2 8,3 14,2 3,1"},
    {"Race", "5,4 12,2 13,3 8,2 15,2"},
    {"Tutorial", "14,2 13,2 9,2 10,1 6,1 4,1"},
};

util::RegEntry& setting(const std::string& name) {
  return util::RegistryMap::lookup((kSettingsPrefix + name).c_str());
}

}  // namespace

CDManager::CDManager() {
  mEnabled = SoundShellHost::current().getMusicVolume() > 0.0f;
  util::RegEntry& opening = setting(kOpeningTrackName);
  mOpeningTrack = opening.exists() ? static_cast<int>(opening.getFloat()) : kDefaultOpeningTrack;
  for (int i = 0; i < kCategoryCount; ++i) loadCategory(mCategories[i], kDefaults[i].name, kDefaults[i].list);
}

// Rebuilds the category from its custom list if that setting exists, else from the default.
// totalWeight must stay the exact sum of the kept entries' weights, because drawTrack relies on
// it: the default Battle list gives 4+2+3+4+1 = 14.
void CDManager::loadCategory(CDCategory& category, const char* name, const char* defaultList) {
  category.name = name;
  category.entries.clear();
  category.totalWeight = 0;
  util::RegEntry& custom = setting(std::string(name) + kCategorySuffix);
  std::vector<std::string> parts;
  tokenize(custom.exists() ? custom.getString() : std::string(defaultList), " ", parts);
  for (const std::string& part : parts) {
    CDTrackEntry entry(part);
    // A bad entry costs only itself; the rest of the list still counts.
    if (!entry.isValid()) continue;
    // An entry that would carry the sum past the int range is left out.
    if (entry.weight > INT_MAX - category.totalWeight) continue;
    category.entries.push_back(entry);
    category.totalWeight += entry.weight;
  }
}

int CDManager::drawTrack(const CDCategory& category) {
  if (category.totalWeight <= 0) return kFallbackTrack;
  // Each entry owns a stretch of 0..totalWeight-1 as long as its weight. In the default Battle
  // list, r = 5 is past track 3 (weight 4), leaving 1, which is below track 4's weight of 2, so
  // track 4 is drawn. A weight of 0 is never drawn.
  int r = std::rand() % category.totalWeight;
  for (const CDTrackEntry& entry : category.entries) {
    if (r < entry.weight) return entry.track;
    r -= entry.weight;
  }
  return kFallbackTrack;
}

bool CDManager::playOpeningTrack() {
  if (!mEnabled) return false;
  return CDAudio::getInstance()->playTrack(mOpeningTrack, true);
}

bool CDManager::playRandomTrack() {
  if (!mEnabled) return false;
  if (mCurrent == nullptr) return playOpeningTrack();
  int track = drawTrack(*mCurrent);
  // At most six draws in all, so a category with a single track still ends and simply repeats it.
  // mLastTrack carries over between categories, so a track they share is avoided too.
  for (int draws = 1; draws < kMaxDraws && track == mLastTrack; ++draws) track = drawTrack(*mCurrent);
  mLastTrack = track;
  return CDAudio::getInstance()->playTrack(track, true);
}

const CDCategory* CDManager::findCategory(const std::string& name) const {
  for (const CDCategory& category : mCategories) {
    if (category.name == name) return &category;
  }
  return nullptr;
}

bool CDManager::playCategory(const std::string& name) {
  if (!mEnabled) return false;
  const CDCategory* category = findCategory(name);
  // Comparing addresses is enough, since findCategory points into mCategories and mCurrent is set
  // from it.
  if (category == nullptr || category == mCurrent) return false;
  mCurrent = category;
  playRandomTrack();
  return true;
}

void CDManager::resetCategory() {
  if (!mEnabled) return;
  playOpeningTrack();
  // With no category current, playCategory accepts the one that was just left.
  mCurrent = nullptr;
}
