#include "app/HostInstall.h"

#include "app/FrameDrawing.h"
#include "app/GLDisplayManager.h"
#include "app/GameFrameDrawer.h"
#include "app/GameState.h"
#include "app/GameStateSound.h"
#include "app/GameWorldHost.h"
#include "app/ShellBindings.h"
#include "app/ShellEngineHost.h"
#include "app/SoundBindings.h"
#include "assets/PackedFileReader.h"
#include "consoleqv/ConsoleShellHost.h"
#include "consoleqv/GuiLayoutBuilder.h"
#include "screens/HoloBoxCreators.h"
#include "screens/ScreenViewCreators.h"
#include "construction/ConstructionInstall.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "match/MatchSetup.h"
#include "sound/QueuedWorldSounds.h"
#include "system/SystemObject.h"
#include "system/WorldScriptBindings.h"
#include "util/XMsg.h"
#include "util/linux/vesk_profile.h"
#include "vm/SystemClassRegistry.h"
#include "world/WorldVehicleMachineInfo.h"

namespace {

// The console draws frames by hand while it loads and reads the game's
// mode and the display's gamma.
class ShellConsoleHost : public ConsoleShellHost {
public:
  void drawFrame() override { DrawFrame(); }
  void drawGameFrame() override { GameFrameDrawer().draw(); }
  int getGameMode() override { return GameState::getMode(); }
  float getGamma() override { return GLDisplayManager::getInstance()->getGamma(); }
  bool setGamma(float gamma) override { return GLDisplayManager::getInstance()->setGamma(gamma); }
};

// A failed save of the settings, told on the console line.
void tellProfileSaveFailure(const char* path, const char* reason) {
  EventDispatcher::addEvent(
      Event(EvDoDisplayConsoleString, std::string(), std::string(), 0, 0, kConsoleLineFailure, 0, 0.0f,
            XMsg("CANTSAVEPROFILE", xarg("path", std::string(path)), xarg("reason", std::string(reason))).str()));
}

}  // namespace

void installHosts() {
  // util: the player hears of a settings file that cannot be saved.
  vesk_setprofilesavenotice(&tellProfileSaveFailure);
  // util: console scripts and the message catalogue are read through the
  // asset tree, from archives and loose files alike.
  PackedFileReader::install();
  // vm: the script bindings answer the loader from the first class loaded on.
  SystemClassRegistry::install(&SystemObject::getInstance());
  // graphics, and the GUI through it: the window, the GL check, the log.
  ShellEngineHost::install();
  // wiring: which machines run vehicles; the component catalogue of the
  // holo boxes (with the console's bricks); the match facts (with the
  // hosts match setup fills in system, consoleqv and construction).
  WorldVehicleMachineInfo::install();
  construction::install();
  installMatchSetup();
  // world: the shell's answers, the script bindings' effects and values,
  // the queued sounds.
  GameWorldHost::installForGame();
  WorldScriptBindings::install();
  QueuedWorldSounds::install();
  // sound: whether sound and music are on.
  GameStateSound::install();
  // system: the sound back end, the shell, the layouts' builder on the
  // component tree.
  SoundBindings::install();
  ShellBindings::install();
  GuiLayoutBuilder::install();
  // consoleqv: the shell, and the holo boxes and screen views the layouts
  // create.
  static ShellConsoleHost console;
  ConsoleShellHost::install(&console);
  HoloBoxCreators::install();
  ScreenViewCreators::install();
}
