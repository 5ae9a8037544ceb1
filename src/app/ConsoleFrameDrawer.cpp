/*
 * Draws one console frame from cleared matrices and buffers: world camera, console, then queued
 * text, with GL errors printed between the stages so that one can be traced to its stage.
 */
#include "app/ConsoleFrameDrawer.h"

#include "app/GLErrors.h"
#include "app/GLFunctions.h"
#include "consoleqv/Console.h"
#include "graphics/GLState.h"
#include "gui/Alphabet.h"
#include "world/World.h"

namespace {
const char kModule[] = "ConsoleFrameDrawer";
}  // namespace

void ConsoleFrameDrawer::draw() {
  printGLErrors(glCheckPoint(kModule, 22));
  setMatrixMode(GL_PROJECTION);
  qvgl::glLoadIdentity();
  setMatrixMode(GL_MODELVIEW);
  qvgl::glLoadIdentity();
  qvgl::glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  printGLErrors(glCheckPoint(kModule, 32));
  World::getInstance()->getCamera().apply();
  printGLErrors(glCheckPoint(kModule, 34));
  // Selected again so the console does not depend on the camera's matrix mode.
  setMatrixMode(GL_MODELVIEW);
  Console::getInstance()->draw();
  printGLErrors(glCheckPoint(kModule, 39));
  Alphabet::getInstance()->drawQueued();
  printGLErrors(glCheckPoint(kModule, 42));
}
