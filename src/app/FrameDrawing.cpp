// Compiled alone: it registers at start-up through a file-scope object, which a batch would link into every program that uses any file of it.
#include "app/FrameDrawing.h"

#include "app/ConsoleFrameDrawer.h"
#include "app/DebugHud.h"
#include "app/FrameDrawer.h"
#include "app/GLDisplayManager.h"
#include "app/GLErrors.h"
#include "app/GLFunctions.h"
#include "app/GameFrameDrawer.h"
#include "app/GameState.h"
#include "app/ViewerFrameDrawer.h"
#include "util/ErrorLog.h"
#include "app/SetGammaCommand.h"
#include "world/World.h"

#include <memory>
#include <sstream>

namespace {

const char kModule[] = "draw";

// The command lives as long as the program; it registers itself.
SetGammaCommand sSetGammaCommand;

// The game state makes the drawer of each mode through this.
struct FrameDrawerInstaller {
  FrameDrawerInstaller() { GameState::setFrameDrawerMaker(&makeFrameDrawer); }
};
const FrameDrawerInstaller sFrameDrawerInstaller;

}  // namespace

std::unique_ptr<FrameDrawer> makeFrameDrawer(GameState::DrawerKind kind) {
  switch (kind) {
    case GameState::DrawerKind::kGame: return std::make_unique<GameFrameDrawer>();
    case GameState::DrawerKind::kConsole: return std::make_unique<ConsoleFrameDrawer>();
    case GameState::DrawerKind::kViewer: return std::make_unique<ViewerFrameDrawer>();
  }
  return nullptr;
}

void DrawFrame() {
  FrameDrawer* drawer = GameState::getFrameDrawer();
  if (drawer != nullptr) {
    drawer->draw();
    DebugHud::getInstance()->draw();
    printGLErrors(glCheckPoint(kModule, 129));
    GLDisplayManager::getInstance()->swapBuffers();
    printGLErrors(glCheckPoint(kModule, 131));
  } else {
    ErrorLog::printError("DrawFrame: NULL FrameDrawer found!  Cannot render this frame...\n");
  }
  World::getInstance()->graphicsTick();
}

void Reshape(int width, int height) {
  GLDisplayManager* display = GLDisplayManager::getInstance();
  if ((width != display->getWidth() || height != display->getHeight()) && ErrorLog::isEnabled('e')) {
    std::ostringstream text;
    text << "Reshape: Windows reports resolution = (" << width << "," << height
         << "); doesn't match requested resolution = (" << display->getWidth() << "," << display->getHeight() << ")";
    ErrorLog::printString(text.str());
  }
  qvgl::glViewport(0, 0, width, height);
  // A window folded to no height has no aspect ratio; the camera keeps its own.
  if (height > 0) World::getInstance()->getCamera().setAspectRatio(static_cast<float>(width) / static_cast<float>(height));
}
