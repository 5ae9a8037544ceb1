#ifndef QV_SOUND_CDMANAGER_H
#define QV_SOUND_CDMANAGER_H

#include "sound/CDCategory.h"
#include "util/Singleton.h"

#include <string>

// Chooses the music: each scenario category has weighted tracks, and turning
// to a category draws one at random and loops it on the music player. Before
// any category, the opening track plays.
//
// Settings: "user/audio/openingTrack" (default 2) and, per category,
// "user/audio/<name>Category", a list such as "3,4 4,2" of track,weight
// entries that replaces the category's own.
class CDManager : public Singleton<CDManager> {
public:
  static constexpr int kCategoryCount = 5;
  static constexpr int kMaxDraws = 6;

  // Reads the opening track and the categories; the manager does nothing at
  // all when the shell's music volume (SoundShellHost) is 0 now.
  CDManager();

  bool playOpeningTrack();
  // Turns to the category of that exact name; false, and the music stays,
  // for an unknown name and for the category that is already current.
  bool playCategory(const std::string& name);
  // Draws a track of the current category, avoiding the last one drawn.
  bool playRandomTrack();
  // Back to the opening track, with no category current.
  void resetCategory();

  bool isEnabled() const { return mEnabled; }
  int getOpeningTrack() const { return mOpeningTrack; }
  int getLastTrack() const { return mLastTrack; }
  // The category of that name, or none.
  const CDCategory* findCategory(const std::string& name) const;
  const CDCategory* getCurrentCategory() const { return mCurrent; }

  // A weighted draw from the category with rand(): track 1 when its weights
  // add up to nothing.
  static int drawTrack(const CDCategory& category);

private:
  void loadCategory(CDCategory& category, const char* name, const char* defaultList);

  int mOpeningTrack = 0;
  bool mEnabled = false;
  int mLastTrack = -1;
  CDCategory mCategories[kCategoryCount];
  const CDCategory* mCurrent = nullptr;
};

#endif
