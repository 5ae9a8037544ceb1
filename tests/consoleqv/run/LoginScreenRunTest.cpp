// The login, options and vehicle screens as a new player meets them, with
// no login name in the environment: the name typed into the new-user
// field, the new player made and logged in, the vehicle bin shown, the
// effects volume dragged, and the game quit. One run of the real program
// serves every check of this file.
#include "ScreenRun.h"
#include "consoleqv/holobox/HoloBox.h"
#include "gui/ComponentTree.h"
#include "gui/ConsoleComponent.h"
#include "gui/DropdownList.h"
#include "gui/GuiMode.h"
#include "gui/vcSlider.h"
#include "screens/options/OptionsScreenManager.h"
#include "sound/MixerVolume.h"
#include "support/run/GameRun.h"
#include "util/CommandProcessor.h"
#include "util/linux/vesk_paths.h"

#include <SDL.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace {

using qvtest::GameRun;
using qvtest::ScreenshotPixels;
using Rgb = ScreenshotPixels::Rgb;

struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, x1 and y1 past the end
};

bool near(const Rgb& pixel, float r, float g, float b, float tolerance = 8) {
  return std::fabs(pixel.r - r) <= tolerance && std::fabs(pixel.g - g) <= tolerance &&
         std::fabs(pixel.b - b) <= tolerance;
}

int count(const ScreenshotPixels& shot, const Box& box, const std::function<bool(const Rgb&)>& test) {
  int found = 0;
  for (int y = box.y0; y < box.y1; ++y) {
    for (int x = box.x0; x < box.x1; ++x) found += test(shot.at(x, y)) ? 1 : 0;
  }
  return found;
}

// In the game: the component's pixel rectangle, noted as
// "box <name> x0 y0 x1 y1".
void noteBox(GameRun& run, const std::string& name) {
  ConsoleComponent* component = ComponentTree::getInstance()->findComponent(name);
  if (component == nullptr) {
    run.fact("no component " + name);
    return;
  }
  const math::Point at = component->getPosition().point();
  float x0 = at.x, y0 = at.z;
  float x1 = at.x + component->getWidth(), y1 = at.z + component->getHeight();
  guiUnitsToPixels(x0, y0);
  guiUnitsToPixels(x1, y1);
  run.fact("box " + name + " " + std::to_string(std::lround(x0)) + " " + std::to_string(std::lround(y0)) + " " +
           std::to_string(std::lround(x1)) + " " + std::to_string(std::lround(y1)));
}

// In the parent: the rectangle a step noted.
Box boxOf(const qvtest::GameRunResult& result, const std::string& name) {
  Box box;
  for (const std::string& line : result.report) {
    std::istringstream words(line);
    std::string word, noted;
    words >> word >> noted;
    if (word == "box" && noted == name) words >> box.x0 >> box.y0 >> box.x1 >> box.y1;
  }
  return box;
}

bool modeActive(const std::string& mode) { return ComponentTree::getInstance()->isModeActive(mode); }

vcSlider* effectsSlider() {
  return dynamic_cast<vcSlider*>(ComponentTree::getInstance()->findComponent("FXVolumeSlider"));
}

// The pixel of the effects slider's notch for a value, on the notch's
// height.
void notchPixel(float value, int& x, int& y) {
  vcSlider* slider = effectsSlider();
  const math::Point at = slider->getPosition().point();
  float px = at.x + slider->valueToX(value);
  float py = at.z + slider->getHeight() * 0.4f;
  guiUnitsToPixels(px, py);
  x = static_cast<int>(std::lround(px));
  y = static_cast<int>(std::lround(py));
}

// A press or release of the left button where the game's mouse is.
void pushLeftButton(bool down) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.type = event.type;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  // A button event carries where the pointer is, as SDL's own do.
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  event.button.x = static_cast<Uint16>(x);
  event.button.y = static_cast<Uint16>(y);
  SDL_PushEvent(&event);
}

const qvtest::GameRunResult& loginAgainRun();

const qvtest::GameRunResult& loginRun() {
  static GameRun run("login");
  static bool scripted = false;
  if (scripted) return run.run();
  scripted = true;
  unsetenv("LOGNAME");
  // Every queued event in the log ('E'); the world cleared to black.
  run.profileLine("errorLevel=ewiE");
  run.profileLine("clearColorR=0");
  run.profileLine("clearColorG=0");
  run.profileLine("clearColorB=0");
  run.step("login_screen",
           [](GameRun& r) {
             for (const char* name : {"NewUserEditField", "CDVolumeSlider", "FXVolumeSlider", "GammaSlider",
                                      "LoginButton", "vehicleHB"}) {
               noteBox(r, name);
             }
             r.pointAtPixel(780, 320);
           },
           [](GameRun& r) { return GameRun::consoleShown(r) && modeActive("OptionsQuit") && r.inputDone(); });
  run.step("name_typed",
           [](GameRun& r) {
             screenrun::typePlayerName(r, "Ada");
             r.pointAtPixel(780, 320);
           },
           [](GameRun& r) { return r.inputDone() && r.passesInStep() > 2; });
  run.step("player_made",
           [](GameRun& r) {
             r.click("NewUserButton");
             r.pointAtPixel(780, 320);
           },
           [](GameRun& r) {
             auto* list = dynamic_cast<DropdownList*>(ComponentTree::getInstance()->findComponent("UserList"));
             if (!r.inputDone() || list == nullptr || list->itemCount() == 0) return false;
             r.fact("user list selects " + list->selectedText());
             struct stat info {};
             const std::string folder = std::string(vesk_getprefsdir()) + "/Vehicles/Ada";
             r.fact(std::string("folder Vehicles/Ada ") + (stat(folder.c_str(), &info) == 0 ? "made" : "missing"));
             return true;
           });
  run.step("logged_in",
           [](GameRun& r) {
             r.click("LoginButton");
             r.pointAtPixel(780, 320);
           },
           [](GameRun& r) {
             if (!r.inputDone() || !modeActive("ScenarioMode")) return false;
             noteBox(r, "ScenarioModeTitle");
             return true;
           });
  run.step("vehicle_screen",
           [](GameRun& r) {
             // The vehicles are reached with a scenario chosen only.
             ConsoleComponent* vehicles = ComponentTree::getInstance()->findComponent("NavVehicles");
             r.fact(std::string("vehicles way before a scenario ") +
                    (vehicles != nullptr && vehicles->isEnabled() ? "open" : "closed"));
             r.fact("loadscenario: " + CommandProcessor::getInstance()->executeNow("loadscenario Scenarios/s_Brawl.vmf"));
             r.click("NavVehicles");
             r.pointAtPixel(780, 320);
           },
           [](GameRun& r) {
             if (!r.inputDone() || !modeActive("VehicleMode")) return false;
             auto* rows = dynamic_cast<DropdownList*>(ComponentTree::getInstance()->findComponent("vehicleHBPickRow"));
             for (int row = 0; rows != nullptr && row < rows->itemCount(); ++row) r.fact("pick row " + rows->itemText(row));
             auto* box = dynamic_cast<HoloBox*>(ComponentTree::getInstance()->findComponent("vehicleHB"));
             if (box != nullptr) {
               for (const auto& row : box->getDisplayedBricks())
                 r.fact("row " + row.first + " holds " + std::to_string(row.second.size()));
             }
             return true;
           });
  run.step("back_to_login", [](GameRun& r) { r.click("NavLogin"); },
           [](GameRun& r) {
             if (!r.inputDone() || !modeActive("OptionsQuit")) return false;
             r.fact("effects slider at " + std::to_string(std::lround(effectsSlider()->snappedValue())));
             return true;
           });
  run.step("at_notch",
           [](GameRun& r) {
             int x = 0, y = 0;
             notchPixel(effectsSlider()->snappedValue(), x, y);
             r.pointAtPixel(x, y);
           },
           [](GameRun& r) { return r.inputDone(); });
  run.step("notch_pressed", [](GameRun&) { pushLeftButton(true); },
           [](GameRun& r) { return r.passesInStep() >= 2; });
  run.step("notch_dragged",
           [](GameRun& r) {
             // Toward the notch's place for 25, one warp a pass.
             int fromX = 0, y = 0, toX = 0;
             notchPixel(effectsSlider()->snappedValue(), fromX, y);
             notchPixel(25.0f, toX, y);
             for (int step = 1; step <= 5; ++step) r.pointAtPixel(fromX + (toX - fromX) * step / 5, y);
           },
           [](GameRun& r) { return r.inputDone(); });
  run.step("notch_released", [](GameRun&) { pushLeftButton(false); },
           [](GameRun& r) {
             if (r.passesInStep() < 2) return false;
             r.fact("effects slider at " + std::to_string(std::lround(effectsSlider()->snappedValue())));
             r.fact("effects volume " + std::to_string(std::lround(MixerVolume(kEffectsMixer).getVolume())));
             return true;
           });
  run.step("quit", [](GameRun& r) { r.click("NavQuit"); });
  const qvtest::GameRunResult& first = run.run();
  // Started at once: the home and game folder the first run left are
  // cleared with the test that made them.
  loginAgainRun();
  return first;
}

// The game started again in the same home: the login screen at first
// shows the volume that plays (nobody is logged in yet); Ada, whose record
// holds the effects volume she set, logs in, and from the first frame
// after that the slider and the mixer hold her value.
const qvtest::GameRunResult& loginAgainRun() {
  static GameRun run("login_again");
  static bool scripted = false;
  if (scripted) return run.run();
  scripted = true;
  run.again(loginRun());
  run.step("login_screen_again", [](GameRun& r) { r.pointAtPixel(780, 320); },
           [](GameRun& r) {
             if (!GameRun::consoleShown(r) || !modeActive("OptionsQuit") || !r.inputDone()) return false;
             r.fact("before login effects slider at " + std::to_string(std::lround(effectsSlider()->snappedValue())));
             return true;
           });
  run.step("logged_in_again",
           [](GameRun& r) {
             r.click("LoginButton");
             r.pointAtPixel(780, 320);
           },
           [](GameRun& r) {
             // The first pass once the login has run, whatever screen shows.
             if (screenrun::labelText("LoggedInLabel").rfind("Playing as", 0) != 0) return false;
             r.fact("first frame after login effects slider at " +
                    std::to_string(std::lround(effectsSlider()->snappedValue())) + ", volume " +
                    std::to_string(std::lround(MixerVolume(kEffectsMixer).getVolume())));
             return true;
           });
  run.step("back_to_login_again", [](GameRun& r) { r.click("NavLogin"); },
           [](GameRun& r) {
             if (!r.inputDone() || !modeActive("OptionsQuit") || r.passesInStep() < 2) return false;
             r.fact("login screen effects slider at " + std::to_string(std::lround(effectsSlider()->snappedValue())));
             return true;
           });
  run.step("quit", [](GameRun& r) { r.click("NavQuit"); });
  return run.run();
}

// The log lines that hold every one of the parts.
size_t linesWith(const std::string& log, std::initializer_list<const char*> parts) {
  size_t found = 0;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    bool all = true;
    for (const char* part : parts) all = all && line.find(part) != std::string::npos;
    found += all ? 1 : 0;
  }
  return found;
}

// Skips without an X server.
class LoginScreenRun : public screenrun::ScreenRunTest {
protected:
  const qvtest::GameRunResult& result() override { return loginRun(); }
};

}  // namespace

// A profile line names its setting by the key's last part; a whole key path
// would set nothing, so the harness refuses it.
TEST(GameRunProfile, ALineNamingAKeyPathFailsTheTest) {
  GameRun run("profile_key_path");
  EXPECT_NONFATAL_FAILURE(run.profileLine("user/rodevedod/world/clearColorR=0"), "names a key path");
  EXPECT_NONFATAL_FAILURE(run.profileLine("world\\clearColorG=0"), "names a key path");
  run.profileLine("clearColorB=0").profileLine("gamma=1/2");  // a value may hold a separator
}

TEST_F(LoginScreenRun, TheLoginScreenShowsItsFieldSlidersAndButtons) {
  const qvtest::GameRunResult& result = this->result();
  const ScreenshotPixels& shot = result.shot("login_screen");
  ASSERT_FALSE(shot.empty()) << result.describe();
  const Box field = boxOf(result, "NewUserEditField");
  ASSERT_GT(field.x1, field.x0) << result.describe();
  // The field's border runs along its top, just outside the text: dim,
  // as the field does not have the keys yet.
  const Box top{field.x0 + 4, field.y0 - 3, field.x1 - 4, field.y0 + 1};
  EXPECT_GT(count(shot, top, [](const Rgb& p) { return p.r > 80 && p.g > 80; }), (field.x1 - field.x0) / 2);
  EXPECT_EQ(count(shot, top, [](const Rgb& p) { return p.r > 200 || p.g > 200; }), 0);
  for (const char* name : {"CDVolumeSlider", "FXVolumeSlider", "GammaSlider"}) {
    const Box slider = boxOf(result, name);
    const Box bottom{slider.x0 + 10, slider.y1 - 2, slider.x1 - 10, slider.y1};
    EXPECT_GT(count(shot, bottom, [](const Rgb& p) { return near(p, 0, 64, 0); }), (slider.x1 - slider.x0) / 3)
        << name;
  }
  const Box login = boxOf(result, "LoginButton");
  EXPECT_GT(count(shot, login, [](const Rgb& p) { return p.g > 200 && p.r < 80 && p.b < 80; }), 20);
}

TEST_F(LoginScreenRun, TypedLettersShowInTheNewUserFieldAndMakeThePlayer) {
  const qvtest::GameRunResult& result = this->result();
  const ScreenshotPixels& shot = result.shot("name_typed");
  ASSERT_FALSE(shot.empty()) << result.describe();
  const Box field = boxOf(result, "NewUserEditField");
  // Yellow text inside the border.
  const Box inside{field.x0 + 3, field.y0 + 3, field.x1 - 3, field.y1 - 3};
  int right = -1;
  for (int y = inside.y0; y < inside.y1; ++y) {
    for (int x = inside.x0; x < inside.x1; ++x) {
      if (near(shot.at(x, y), 255, 255, 0, 30)) right = std::max(right, x);
    }
  }
  // Three letters of the field's font (8 to 12 pixels a letter) and the
  // text cursor after them.
  EXPECT_GT(right - inside.x0, 3 * 6) << result.describe();
  EXPECT_LT(right - inside.x0, 3 * 12 + 4);
  EXPECT_TRUE(result.reported("user list selects Ada")) << result.describe();
  EXPECT_TRUE(result.reported("folder Vehicles/Ada made")) << result.describe();
}

TEST_F(LoginScreenRun, TheLoginButtonLogsInAndOpensTheScenarioScreen) {
  const qvtest::GameRunResult& result = this->result();
  const std::string queued = "Adding Event to queue: [Event: ";
  size_t last = 0;
  for (const char* type : {"LoginUserChanged", "LoginNewUserUI", "GoManagerChangeNotify", "SetConsoleMode"}) {
    const size_t at = result.log.find(queued + type, last);
    ASSERT_NE(at, std::string::npos) << type << "\n" << result.describe();
    last = at;
  }
  const ScreenshotPixels& shot = result.shot("logged_in");
  ASSERT_FALSE(shot.empty());
  const Box title = boxOf(result, "ScenarioModeTitle");
  EXPECT_GT(count(shot, title, [](const Rgb& p) { return p.g > 200 && p.r < 80; }), 20);
}

TEST_F(LoginScreenRun, TheVehicleScreenShowsTheBinsEdgesAndTheChassisRow) {
  const qvtest::GameRunResult& result = this->result();
  EXPECT_TRUE(result.reported("vehicles way before a scenario closed")) << result.describe();
  const ScreenshotPixels& shot = result.shot("vehicle_screen");
  ASSERT_FALSE(shot.empty()) << result.describe();
  EXPECT_TRUE(result.reported("pick row Chassis")) << result.describe();
  EXPECT_TRUE(result.reported("row Chassis holds 2")) << result.describe();
  const Box box = boxOf(result, "vehicleHB");
  ASSERT_GT(box.x1, box.x0) << result.describe();
  const int middle = (box.y0 + box.y1) / 2;
  // The edge bars, 2 pixels wide on the box's edges.
  for (const int x : {box.x0, box.x1}) {
    EXPECT_TRUE(near(shot.at(x, middle), 0, 128, 0) && near(shot.at(x - 1, middle), 0, 128, 0)) << "edge bar at x " << x;
  }
  // The two chassis bricks, each showing its hull's checker texture, in the
  // first two cells, the third cell empty.
  const int cell = (box.x1 - box.x0) / 9;
  const auto hover = [](const Rgb& p) { return near(p, 230, 120, 30, 12) || near(p, 200, 95, 20, 12); };
  const auto wheeled = [](const Rgb& p) { return near(p, 40, 110, 210, 12) || near(p, 30, 85, 170, 12); };
  const auto centre = [&](int column) {
    const int x = box.x0 + cell * column + cell / 2;
    return Box{x - 4, middle - 4, x + 5, middle + 5};
  };
  EXPECT_GT(count(shot, centre(0), hover), 40) << "the hover chassis in cell 0";
  EXPECT_GT(count(shot, centre(1), wheeled), 40) << "the wheeled chassis in cell 1";
  EXPECT_EQ(count(shot, centre(2), [&](const Rgb& p) { return hover(p) || wheeled(p); }), 0) << "cell 2 is empty";
}

TEST_F(LoginScreenRun, DraggingTheEffectsNotchSetsTheEffectsVolume) {
  const qvtest::GameRunResult& result = this->result();
  EXPECT_TRUE(result.reported("effects slider at 25")) << result.describe();
  EXPECT_TRUE(result.reported("effects volume 25")) << result.describe();
  // One volume notice per change of the effects slider.
  const size_t changes = linesWith(result.log, {"Adding Event to queue: [Event: MinorChange", "sender(FXVolumeSlider)"}) +
                         linesWith(result.log, {"Adding Event to queue: [Event: MajorChange", "sender(FXVolumeSlider)"});
  EXPECT_GT(changes, 0u);
  EXPECT_EQ(linesWith(result.log, {"Adding Event to queue: [Event: SliderVolumeAdjustUI"}), changes) << result.describe();
}

TEST_F(LoginScreenRun, QuitEndsTheGameAndTheProfileKeepsTheLastLogin) {
  const qvtest::GameRunResult& result = this->result();
  expectCompleteRun("quit");
  EXPECT_NE(result.profile.find("lastLogin=Ada"), std::string::npos) << result.profile;
}

// The player's own volumes from the first frame after the login on.
TEST_F(LoginScreenRun, ThePlayersVolumesShowFromTheFirstFrameAfterLogin) {
  const qvtest::GameRunResult& first = this->result();
  ASSERT_TRUE(first.reported("effects slider at 25")) << first.describe();
  const qvtest::GameRunResult& again = loginAgainRun();
  EXPECT_TRUE(again.child.exited && again.child.status == 0) << again.describe();
  EXPECT_TRUE(again.reported("first frame after login effects slider at 25, volume 25")) << again.describe();
  EXPECT_TRUE(again.reported("login screen effects slider at 25")) << again.describe();
}
