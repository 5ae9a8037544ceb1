#ifndef QV_TESTS_SCREENS_SCREENMATCH_H
#define QV_TESTS_SCREENS_SCREENMATCH_H

#include "gui/ComponentTree.h"
#include "gui/RegionMode.h"
#include "match/MatchMaker.h"
#include "match/MatchSetup.h"
#include "match/UserRecord.h"
#include "match/VehicleSlot.h"
#include "support/GameFileFolder.h"
#include "support/TestHome.h"
#include "util/RCPtr.h"
#include "wiring/WiringState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

namespace qvtest {

// Match setup as start-up installs it, over the real user records (in the
// test's own preferences directory) and the real match maker; both are
// made fresh for the test and dropped with it, before its preferences
// directory goes.
struct ScreenMatch {
  ScreenMatch() { installMatchSetup(); }
  ~ScreenMatch() {
    uninstallMatchSetup();
    MatchMaker::destroyInstance();
    UserRecord::destroyInstance();
  }
  ScreenMatch(const ScreenMatch&) = delete;
  ScreenMatch& operator=(const ScreenMatch&) = delete;

  static UserRecord& users() { return *UserRecord::getInstance(); }
  static MatchMaker& maker() { return *MatchMaker::getInstance(); }
  // The logged-in user's float record; NaN where there is none.
  static float floatRecord(const std::string& key) {
    float value = std::numeric_limits<float>::quiet_NaN();
    users().getFloatRecord(key, value);
    return value;
  }
  // What compiles a vehicle in a test's game folder: the grammar tables,
  // the game's base classes and its code-generation template. A folder
  // whose Include is a link to the game folder's has the base classes
  // already; copying them would write through the link into the game
  // folder's own files, which the tests running beside this one read.
  static void writeCompiler(const GameFileFolder& folder) {
    namespace fs = std::filesystem;
    const fs::path game(gameDir());
    for (const char* table : {"ICE.dfa", "ICE.llr"}) folder.write(table, readFile((game / table).string()));
    if (!fs::is_symlink(fs::path(folder.path()) / "Include")) {
      for (const auto& entry : fs::directory_iterator(game / "Include")) {
        if (entry.path().extension() != ".vmf") continue;
        folder.write("Include/" + entry.path().filename().string(), readFile(entry.path().string()));
      }
    }
    folder.write("text/codegen.mac", readFile(sourceDir() + "/data/text/codegen.mac"));
  }
  // Match setup's only slot, team 1 slot 1 shown by the GUI slot
  // "<prefix>_Slot_1_1" (added to the mode when the tree has none), made
  // current and holding the wiring state; for null no slot is left.
  static MatchSlot* holdState(RegionMode& mode, WiringState* state, const std::string& prefix = "P") {
    maker().removeAllSlots();
    if (state == nullptr) return nullptr;
    const std::string name = prefix + "_Slot_1_1";
    if (ComponentTree::getInstance()->findComponent(name) == nullptr) {
      auto* gui = new VehicleSlot(1, 1);
      gui->setName(name);
      gui->setAlpha(1.0f);
      mode.addComponent(RCPtr<ConsoleComponent>(gui));
    }
    EXPECT_TRUE(maker().initSlotsFromString(prefix + " 1U+"));
    MatchSlot* slot = maker().findSlot(1, 1);
    if (slot != nullptr) slot->wiringState = RCPtr<WiringState>(state);
    return slot;
  }
};

}  // namespace qvtest

#endif
