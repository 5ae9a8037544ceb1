/*
 * Draws one frame of a match in a fixed order: clear, camera, sky box and world, particles,
 * optional debug drawing, countdown, GUI and pause notice. GameFrameDrawer::draw runs the sequence
 * and leaves sky and world to drawScene, which draws the sky box either first or between the
 * world's opaque and alpha passes. clearForScene depends on that sky box, since it leaves old
 * colour in place when one will cover it. The steps share GL's depth state, so the sky box helpers
 * put it back for whatever is drawn next.
 */
#include "app/GameFrameDrawer.h"

#include "app/Countdown.h"
#include "app/GLErrors.h"
#include "app/GLFunctions.h"
#include "app/GameHandler.h"
#include "app/GameState.h"
#include "consoleqv/Console.h"
#include "graphics/CameraRailer.h"
#include "graphics/DebugDrawing.h"
#include "graphics/AlphaGeometry.h"
#include "graphics/DrawCounters.h"
#include "graphics/EngineClock.h"
#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "graphics/LightManager.h"
#include "graphics/particles/ParticleSystemManager.h"
#include "gui/Alphabet.h"
#include "gui/ComponentTree.h"
#include "gui/EngineAccess.h"
#include "util/Color.h"
#include "util/SlowableClock.h"
#include "util/XMsg.h"
#include "util/Vector.h"
#include "world/DrawBoundingBoxesFunctor.h"
#include "world/ObjectPool.h"
#include "world/World.h"

#include <algorithm>
#include <string>

namespace {
const char kModule[] = "GameFrameDrawer";
}  // namespace

namespace {

void drawSkyboxUnlit() {
  // Remembered so that lighting is switched back on only for a caller that had it on.
  const bool wasLit = LightManager::isVertexLightingEnabled();
  LightManager::disableVertexLighting();
  // Only the camera's position is taken. The axes stay fixed, so the box moves with the eye but
  // does not turn with it, and the player can never get nearer to the sky.
  const math::Position eye(World::getInstance()->getCamera().point(), math::Vector::FORWARD,
                           math::Vector::UP);
  graphics::Structure& skybox = GameState::getSkybox();
  skybox.placeAt(eye);
  const MeshAlphaTestPass meshes;
  skybox.draw();
  if (wasLit) LightManager::enableVertexLighting();
}

// The sky box at the clear depth, tested against the depth buffer without
// writing it: it fills just the pixels the opaque pass left clear.
void drawSkyboxBehind() {
  const graphics::GLCalls& gl = graphics::glCalls();
  enableGLCap(GL_DEPTH_TEST);
  // The box lies at depth 1.0, which is also the clear depth: 1.0 <= 1.0 passes on an untouched
  // pixel, while 1.0 <= 0.98 fails where the world was drawn. GL_LESS would reject the sky
  // everywhere.
  gl.glDepthFunc(GL_LEQUAL);
  gl.glDepthMask(GL_FALSE);
  // With near and far both at 1.0, the box gets the farthest depth whatever its real size.
  gl.glDepthRange(1.0, 1.0);
  drawSkyboxUnlit();
  gl.glDepthRange(0.0, 1.0);
  // Depth writes must be on again before the next frame too, because glClear leaves the depth
  // buffer alone while they are masked.
  gl.glDepthMask(GL_TRUE);
  gl.glDepthFunc(GL_LESS);
}

constexpr int kNoticePalette = 8;  // white

// A match held by the pause toggle says so, in the middle of the screen a
// third of the way down.
void drawPausedNotice() {
  const std::string text = XMsg("PAUSED").str();
  Alphabet* alphabet = Alphabet::getInstance();
  const int size = Alphabet::kLarge;
  const int width = alphabet->textWidthPixels(static_cast<int>(text.size()), size);
  // Centred by halving the spare width: 800 pixels of window and 200 of text start at 300. Text
  // wider than the window would give a negative start, so it begins at 0.
  alphabet->queueString(text, std::max(0, (gui::windowWidth() - width) / 2), gui::windowHeight() / 3,
                        Color(kNoticePalette), 1.0f, size);
  alphabet->drawQueued();
}

}  // namespace

void drawSkybox() {
  // With the depth test off GL writes no depth either, so the world drawn afterwards covers the
  // sky at any distance.
  disableGLCap(GL_DEPTH_TEST);
  drawSkyboxUnlit();
  enableGLCap(GL_DEPTH_TEST);
}

void drawScene() {
  World* world = World::getInstance();
  if (!GameState::hasSkybox()) {
    world->DrawObjects();
    return;
  }
  if (!beginFlatDepthMarks()) {
    drawSkybox();
    world->DrawObjects();
    return;
  }
  // Marking ends with the opaque pass, and whatever way drawing ends.
  struct MarksEnd {
    // In a normal frame the callback below has already ended the marking, so endFlatDepthMarks
    // runs twice and must allow that.
    ~MarksEnd() { endFlatDepthMarks(); }
  } marksEnd;
  // The callback runs after the opaque pass and before the alpha pass, so see-through surfaces
  // blend over a sky that is already there.
  world->DrawObjects([] {
    endFlatDepthMarks();
    drawSkyboxBehind();
  });
}

void clearForScene() {
  qvgl::glClear(GameState::hasSkybox() ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GameFrameDrawer::draw() {
  World* world = World::getInstance();
  printGLErrors(glCheckPoint(kModule, 23));
  enableGLCap(GL_CULL_FACE);
  world->preDraw();
  printGLErrors(glCheckPoint(kModule, 29));
  enableGLCap(GL_DEPTH_TEST);
  clearForScene();
  disableGLCap(GL_BLEND);
  setCameraMatrix(math::Matrix4());
  printGLErrors(glCheckPoint(kModule, 48));
  setMatrixMode(GL_PROJECTION);
  qvgl::glLoadIdentity();
  setMatrixMode(GL_MODELVIEW);
  qvgl::glLoadIdentity();
  printGLErrors(glCheckPoint(kModule, 55));
  CameraRailer::getInstance()->update();
  printGLErrors(glCheckPoint(kModule, 59));
  world->getCamera().apply();
  printGLErrors(glCheckPoint(kModule, 62));
  setMatrixMode(GL_MODELVIEW);
  drawScene();
  printGLErrors(glCheckPoint(kModule, 91));
  ParticleSystemManager::getInstance()->updateAll();
  printGLErrors(glCheckPoint(kModule, 95));
  if (GameState::getDrawBoundingBoxes()) {
    // Over everything: the depth test is off while the boxes are drawn.
    disableGLCap(GL_DEPTH_TEST);
    qvgl::glLoadIdentity();
    DrawBoundingBoxesFunctor drawBoxes;
    ObjectPool::forEachVisible(drawBoxes);
    printGLErrors(glCheckPoint(kModule, 106));
  }
  if (GameState::getDrawDebugVectors()) drawDebugVectors();
  enableGLCap(GL_DEPTH_TEST);
  // The console opened over the match: the count waits with the match.
  Console* console = GameState::getMode() == GameState::kInGame && Console::exists() ? Console::getInstance() : nullptr;
  // Stepped before isOverMatch is asked, so the countdown test below sees the state this step
  // leaves.
  if (console != nullptr) console->stepOverMatch();
  if (console == nullptr || !console->isOverMatch()) {
    Countdown::getInstance()->update(graphics::engineClock().getGraphicsDeltaT());
  }
  ComponentTree::getInstance()->draw();
  // Comes after the component tree, so the notice lies on top of the GUI.
  if (GameHandler::isHeldByPauseToggle()) drawPausedNotice();
  // Expiry waits until the drawing is done, so what runs out now was still available to this
  // frame.
  expireDebugVectors();
  expireDebugBoxes();
  printGLErrors(glCheckPoint(kModule, 125));
  resetDrawCounters();
  clearAlphaGeometry();
}
