/*
 * Opens a GL window for the display tests, feeds it mouse events and reads back what was drawn.
 * openGuiWindow must succeed before the rest, since the drawing and reading functions need its GL
 * context. Nothing here swaps the buffers, so a read takes the frame from the back buffer.
 */
#include "GuiWindow.h"

#include "app/GLFunctions.h"
#include "app/ShellEngineHost.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "graphics/GLCalls.h"
#include "gui/ComponentTree.h"
#include "app/StartupValues.h"
#include "assets/AssetTree.h"
#include "assets/FilesystemFile.h"
#include "graphics/GLState.h"
#include "gui/Alphabet.h"
#include "gui/FontLayout.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

std::string openGuiWindow(FakeDisplay& display, int width, int height) {
  if (std::getenv("DISPLAY") == nullptr) return "no X server: DISPLAY is not set (run under scripts/with-xvfb)";
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return std::string("no X server answers: ") + SDL_GetError();
  // SDL applies GL attributes when the video mode is set, so this has to come first.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  if (SDL_SetVideoMode(width, height, 0, SDL_OPENGL) == nullptr) {
    // Unlike a missing X server, this also fails the test: the caller's skip alone would hide it.
    ADD_FAILURE() << "no GL window: " << SDL_GetError();
    return std::string("no GL window: ") + SDL_GetError();
  }
  loadGLFunctions();
  initGLState();
  registerDebugFlags();
  display.setSize(width, height, 24);
  ShellEngineHost::install();
  for (const FontLayout::Font& font : FontLayout::kFonts) {
    AssetTree::getInstance()->insert(font.texture, new FilesystemFile(qvtest::gameDir() + "/" + font.texture));
  }
  Alphabet::resetInstance();
  return std::string();
}

std::array<int, 3> ScreenPixels::at(int x, int y) const {
  // GL hands back the bottom row first, so y is flipped: in a height of 600, y = 0 is row 599.
  const size_t i = (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

ScreenPixels readScreen(int width, int height, const std::string& name) {
  graphics::GLCalls& gl = graphics::glCalls();
  gl.glFinish();
  ScreenPixels screen;
  screen.width = width;
  screen.height = height;
  screen.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  // Rows are packed without padding, as the buffer's size and at() assume.
  gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, screen.rgba.data());
  qvtest::keepPicture(screen.rgba, width, height, name);
  return screen;
}

ScreenPixels drawTreeFrame(int width, int height, const std::string& name) {
  graphics::GLCalls& gl = graphics::glCalls();
  gl.glViewport(0, 0, width, height);
  gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  ComponentTree::getInstance()->draw();
  return readScreen(width, height, name);
}

void deliverMouse(int32_t type, int x, int y) {
  Event event(type);
  event.x = x;
  event.y = y;
  EventDispatcher::addEvent(event);
  // Handlers may queue further events, so this runs until processQueue reports nothing more.
  while (EventDispatcher::processQueue()) {
  }
}
