// Two players in one game folder, played through the X server (XTest) as a
// person's mouse and keyboard play them, on a screen that offers full
// screen at 1024 x 768 alone: Alice builds a vehicle and deletes it (its
// files go, its slot empties, the line at the bottom says so); Bob logs in
// and finds nothing of hers, in the slots or in his folder; Alice logs in
// again while the Users folder cannot be written (the line at the bottom
// says that Bob's record, written as she logs in, could not be saved); and
// the game, started a second time without options, shows itself as the
// first start did.
#include "PlaythroughSteps.h"
#include "ScreenRun.h"

#include "app/GLDisplayManager.h"
#include "gui/CommandConsole.h"
#include "match/MatchMaker.h"
#include "match/MatchSlot.h"
#include "util/linux/vesk_paths.h"
#include "wiring/WiringState.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

using qvtest::GameRun;
using namespace screenrun;
using namespace playthrough;

constexpr const char* kHoverBrick = "Brick: Vehicles/HoverL.vmf";
constexpr const char* kAliceVehicle = "Vehicles/Alice/Alice_HoverL";
constexpr uid_t kNobody = 65534;

std::string consoleLine() {
  auto* console = dynamic_cast<CommandConsole*>(component("CommandConsole"));
  return console != nullptr ? console->lastLine() : "<no console>";
}

// The files of the folder of the game folder (the working directory).
int filesIn(const std::string& folder) {
  std::error_code failed;
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder, failed)) count += entry.is_regular_file();
  return count;
}

int aliceFiles() {
  int count = 0;
  for (const char* extension : {".wst", ".ice", ".vmf"}) {
    count += std::filesystem::exists(std::string(kAliceVehicle) + extension);
  }
  return count;
}

GameRun::Condition settled(int passes) {
  return [passes](GameRun& r) { return r.inputDone() && r.passesInStep() > passes; };
}

GameRun::Action clicks(std::vector<std::string> targets) {
  return [targets](GameRun& r) {
    for (const std::string& target : targets) r.click(target);
    r.pointAtPixel(kPointerParkX, kPointerParkY);
  };
}

void noteSlot(GameRun& r, const std::string& when) {
  const MatchSlot* slot = MatchMaker::getInstance()->findSlot(1, 1);
  r.fact(when + " slot 1_1 " + (slot == nullptr ? "missing" : slot->loaded ? "holds " + slot->vmfPath : "empty"));
}

// The login screen, its name field emptied of the last name typed.
void addToLogin(GameRun& run, const std::string& name) {
  run.step(name, clicks({"NavLogin"}), settled(3));
  run.step(name + "_field_emptied",
           [](GameRun& r) {
             r.click("NewUserEditField");
             r.pressKey(SDLK_END);
             for (int i = 0; i < 40; ++i) r.pressKey(SDLK_BACKSPACE, '\b');
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           settled(2));
}

// From any screen to the login screen, a player made or picked with New
// player, and Log in pressed.
void addLogin(GameRun& run, const std::string& name) {
  addToLogin(run, "to_login_" + name);
  addNewPlayer(run, name, 3);
  run.step("logged_in_" + name, clicks({"LoginButton"}), [name](GameRun& r) {
    if (!r.inputDone() || !modeActive("ScenarioMode") || r.passesInStep() < 4) return false;
    r.fact(name + " logged in, the login screen says " + labelText("LoggedInLabel"));
    noteSlot(r, name + " logged in,");
    return true;
  });
}

const qvtest::GameRunResult& secondStart();

const qvtest::GameRunResult& firstStart() {
  static GameRun run("garage_x");
  static bool scripted = false;
  if (scripted) return run.run();
  scripted = true;
  unsetenv("LOGNAME");
  startProfile(run);  // no window option: the game opens as its settings say
  run.throughXServer();
  run.passLimit(3000);
  run.step("shown", nullptr, [](GameRun& r) {
    if (!GameRun::consoleShown(r) || r.passesInStep() < 3) return false;
    GLDisplayManager* display = GLDisplayManager::getInstance();
    r.fact("first start " + std::string(display->isFullscreen() ? "full screen " : "window ") +
           std::to_string(display->getWidth()) + "x" + std::to_string(display->getHeight()));
    return true;
  });

  // Alice builds a vehicle on a HoverL for the Brawl: it is saved and
  // compiled when she comes back to the Vehicles screen.
  addNewPlayer(run, "Alice", 3);
  run.step("alice_in", clicks({"LoginButton"}), [](GameRun& r) { return r.inputDone() && modeActive("ScenarioMode"); });
  addCategory(run, "battle", "Battle");
  run.step("brawl", clickMenuRow("BattleRadioMenu", "The Brawl"), settled(3));
  run.step("vehicles", clicks({"VehicleButton"}), [](GameRun& r) { return r.inputDone() && modeActive("VehicleMode"); });
  addDrag(run, "hover_dropped", [](int& x, int& y) { return findByHit("vehicleHB", kHoverBrick, x, y); },
          [](int& x, int& y) { return GameRun::componentCentre("VS_Slot_1_1", x, y); },
          [](GameRun& r) {
            const MatchSlot* slot = MatchMaker::getInstance()->findSlot(1, 1);
            return (slot != nullptr && slot->loaded) || r.passesInStep() > 20;
          });
  run.step("built", clicks({"ComponentButton", "NavVehicles"}), [](GameRun& r) {
    if (!r.inputDone() || !modeActive("VehicleMode") || (aliceFiles() < 3 && r.passesInStep() < 40)) return false;
    r.fact("built files " + std::to_string(aliceFiles()));
    noteSlot(r, "built,");
    return true;
  });

  // Delete, with the vehicle picked in the bin.
  const std::string brick = std::string("Brick: ") + kAliceVehicle + ".vmf";
  addRowPick(run, "alice_row", "vehicleHB", brick);
  run.step("alice_picked",
           [brick](GameRun& r) {
             int x = 0, y = 0;
             if (!findByHit("vehicleHB", brick, x, y)) {
               r.fact("no brick " + brick);
               return;
             }
             r.clickPixel(x, y);
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           settled(3));
  // The first press asks, the second deletes.
  run.step("delete_asked", clicks({"DeleteVehicle"}), [](GameRun& r) {
    if (!r.inputDone() || r.passesInStep() < 4) return false;
    r.fact("delete asked, files left " + std::to_string(aliceFiles()));
    r.fact("delete asked says " + consoleLine());
    return true;
  });
  run.step("deleted", clicks({"DeleteVehicle"}), [](GameRun& r) {
    if (!r.inputDone() || r.passesInStep() < 4) return false;
    r.fact("deleted files left " + std::to_string(aliceFiles()));
    r.fact("deleted says " + consoleLine());
    noteSlot(r, "deleted,");
    return true;
  });

  // Bob: nothing of Alice's in the slots, nothing in his folder.
  addLogin(run, "Bob");
  run.step("bob_vehicles", clicks({"NavVehicles"}), [](GameRun& r) {
    if (!r.inputDone() || r.passesInStep() < 6) return false;
    noteSlot(r, "Bob's vehicles,");
    r.fact("Bob's folder holds " + std::to_string(filesIn("Vehicles/Bob")) + " files");
    return true;
  });

  // Alice again, with a Users folder the game cannot write to: the game
  // gives up its rights for the step (root writes anywhere).
  addToLogin(run, "to_login_again");
  addNewPlayer(run, "Alice", 3);
  run.step("users_read_only",
           [](GameRun& r) {
             const std::string users = std::string(vesk_getprefsdir()) + "/Users";
             ::chmod(users.c_str(), 0555);
             if (::geteuid() == 0 && ::seteuid(kNobody) != 0) r.fact("could not give up the rights");
             r.click("LoginButton");
             r.pointAtPixel(kPointerParkX, kPointerParkY);
           },
           [](GameRun& r) {
             if (!r.inputDone() || r.passesInStep() < 8) return false;
             const std::string said = consoleLine();
             if (::getuid() == 0) ::seteuid(0);
             ::chmod((std::string(vesk_getprefsdir()) + "/Users").c_str(), 0755);
             r.fact("read-only Users says " + said);
             r.fact("Alice again, the login screen says " + labelText("LoggedInLabel"));
             return true;
           });
  run.step("quit", clicks({"NavQuit"}));
  const qvtest::GameRunResult& first = run.run();
  secondStart();
  return first;
}

// The same game folder and home, started again without options.
const qvtest::GameRunResult& secondStart() {
  static GameRun run("garage_x_again");
  static bool scripted = false;
  if (scripted) return run.run();
  scripted = true;
  run.again(firstStart());
  run.throughXServer();
  run.step("shown_again", nullptr, [](GameRun& r) {
    if (!GameRun::consoleShown(r) || r.passesInStep() < 3) return false;
    GLDisplayManager* display = GLDisplayManager::getInstance();
    r.fact("second start " + std::string(display->isFullscreen() ? "full screen " : "window ") +
           std::to_string(display->getWidth()) + "x" + std::to_string(display->getHeight()));
    return true;
  });
  run.step("quit", clicks({"NavQuit"}));
  return run.run();
}

class GarageXRun : public ScreenRunTest {
protected:
  const qvtest::GameRunResult& result() override { return firstStart(); }
};

}  // namespace

TEST_F(GarageXRun, TheRunPlaysEveryStep) { expectCompleteRun("users_read_only"); }

TEST_F(GarageXRun, DeleteAsksOnceThenRemovesTheVehiclesFilesEmptiesItsSlotAndSaysSo) {
  EXPECT_TRUE(result().reported("built files 3")) << result().describe();
  EXPECT_TRUE(result().reported("delete asked, files left 3")) << result().describe();
  EXPECT_TRUE(result().reported("delete asked says Delete the vehicle Alice_HoverL for good? Press Delete again"))
      << result().describe();
  EXPECT_TRUE(result().reported(std::string("built, slot 1_1 holds ") + kAliceVehicle + ".vmf")) << result().describe();
  EXPECT_TRUE(result().reported("deleted files left 0")) << result().describe();
  EXPECT_TRUE(result().reported("deleted, slot 1_1 empty")) << result().describe();
  EXPECT_TRUE(result().reported("deleted says The vehicle Alice_HoverL is deleted, and the slot that held it is empty"))
      << result().describe();
  EXPECT_EQ(result().log.find("Couldn't delete file"), std::string::npos);
}

TEST_F(GarageXRun, TheNextPlayerFindsNothingOfThePreviousOne) {
  EXPECT_TRUE(result().reported("Bob logged in, the login screen says Playing as Bob.")) << result().describe();
  EXPECT_FALSE(result().reported(std::string("Bob's vehicles, slot 1_1 holds Vehicles/Alice"))) << result().describe();
  EXPECT_TRUE(result().reported("Bob's folder holds 0 files")) << result().describe();
  EXPECT_EQ(result().log.find("Couldn't even find the help"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(result().gameFolder + "/Vehicles/Bob/Alice_HoverL.ice"));
}

TEST_F(GarageXRun, ARecordThatCannotBeSavedIsToldOnTheLineAtTheBottom) {
  EXPECT_FALSE(result().reported("could not give up the rights")) << result().describe();
  // Logging Alice in writes the record of Bob, who played before her.
  EXPECT_TRUE(result().reported("read-only Users says The progress of Bob could not be saved: Permission denied."))
      << result().describe();
  EXPECT_TRUE(result().reported("Alice again, the login screen says Playing as Alice.")) << result().describe();
}

TEST_F(GarageXRun, ASecondStartWithoutOptionsShowsTheGameAsTheFirstDid) {
  const qvtest::GameRunResult& again = secondStart();
  EXPECT_TRUE(again.child.exited && again.child.status == 0) << again.describe();
  std::string first;
  for (const std::string& line : result().report) {
    if (line.rfind("first start ", 0) == 0) first = line.substr(std::string("first start ").size());
  }
  ASSERT_FALSE(first.empty()) << result().describe();
  EXPECT_TRUE(again.reported("second start " + first)) << again.describe();
  EXPECT_NE(again.profile.find("resolution=800x600"), std::string::npos) << again.profile;
}
