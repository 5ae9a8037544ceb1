/*
 * Draws one frame of the loading screen per call, straight through GL in coordinates where the
 * full screen runs from -1 to 1. showSplashScreens clears, shows the opening logo once and waits
 * on it, then draws the pictures, the bar and the version text and swaps buffers. The textured
 * parts share texturedQuad, which loads and releases its texture within the call. sLogoShown
 * remembers across calls that the logo has had its turn, and the wait goes through sWaitOps, which
 * can be replaced.
 */
#include "app/LoadingScreen.h"

#include "app/GLDisplayManager.h"
#include "app/GLFunctions.h"
#include "app/GameState.h"
#include "graphics/GLState.h"
#include "graphics/TextureManager.h"

namespace {

struct Rect {
  float x0;
  float y0;
  float x1;
  float y1;
};

const char kOpeningLogo[] = "vesklogo.tga";
const char kTitle[] = "Quintaver.tga";
const char kLogo[] = "Plumtrex.tga";
const char kLeftPicture[] = "SplashA.tga";
const char kRightPicture[] = "SplashB.tga";
const char kDigits[] = "Numbers.tga";

constexpr Rect kFullScreen = {-1.0f, -1.0f, 1.0f, 1.0f};
constexpr Rect kTitleRect = {-0.5f, -0.05f, 0.5f, 0.812f};
constexpr Rect kLogoRect = {-0.15f, -0.98f, 0.15f, -0.58f};
constexpr Rect kLeftRect = {-0.988f, -0.984f, -0.426f, -0.234f};
constexpr Rect kRightRect = {0.426f, -0.984f, 0.988f, -0.234f};
constexpr Rect kBarRect = {-0.5f, -0.1f, 0.5f, 0.1f};
constexpr float kBarRed = 0.0f;
constexpr float kBarGreen = 0.0f;
constexpr float kBarBlue = 0.25f;
constexpr float kTextX = -0.988f;
constexpr float kTextY = 0.9f;
constexpr float kCellWidth = 0.03f;
constexpr float kCellHeight = 0.07f;
constexpr int kGridSize = 4;
constexpr float kGridStep = 0.25f;
// Row by row, column by column, v growing with the row.
const char kDigitGrid[kGridSize][kGridSize + 1] = {"KLMW", "90.-", "5678", "1234"};

constexpr uint32_t kLogoWaitMs = 5000;
constexpr uint32_t kPollDelayMs = 100;

uint32_t sdlTicks() { return SDL_GetTicks(); }
void sdlDelay(uint32_t milliseconds) { SDL_Delay(milliseconds); }
int sdlPollEvent(SDL_Event* event) { return SDL_PollEvent(event); }

const SplashWaitOps kSDLWaitOps = {&sdlTicks, &sdlDelay, &sdlPollEvent};
const SplashWaitOps* sWaitOps = &kSDLWaitOps;
bool sLogoShown = false;

// Draws a square part of a picture, with (u, v) at the quad's lower left corner and size as the
// side in texture units. A picture without a texture is left out, and the rest of the screen still
// draws.
void texturedQuad(const char* picture, const Rect& at, float u, float v, float size) {
  graphics::Texture* texture = TextureManager::getTexture(TextureManager::getHandle(picture));
  if (texture == nullptr) return;
  if (texture->isNotCached()) texture->cache();
  texture->bind();
  qvgl::glBegin(GL_POLYGON);
  // White must be set again because progressBar leaves its blue as the current colour and the
  // version text is drawn after it.
  qvgl::glColor3f(1.0f, 1.0f, 1.0f);
  qvgl::glTexCoord2f(u, v);
  qvgl::glVertex3f(at.x0, at.y0, 0.0f);
  qvgl::glColor3f(1.0f, 1.0f, 1.0f);
  qvgl::glTexCoord2f(u + size, v);
  qvgl::glVertex3f(at.x1, at.y0, 0.0f);
  qvgl::glColor3f(1.0f, 1.0f, 1.0f);
  qvgl::glTexCoord2f(u + size, v + size);
  qvgl::glVertex3f(at.x1, at.y1, 0.0f);
  qvgl::glColor3f(1.0f, 1.0f, 1.0f);
  qvgl::glTexCoord2f(u, v + size);
  qvgl::glVertex3f(at.x0, at.y1, 0.0f);
  qvgl::glEnd();
  texture->uncache();
}

void picture(const char* name, const Rect& at) { texturedQuad(name, at, 0.0f, 0.0f, 1.0f); }

void progressBar(float fraction) {
  disableGLCap(GL_TEXTURE_2D);
  // Needs a fraction from 0 to 1 to stay inside kBarRect; 0.25 puts the right edge at -0.5 + 1.0 *
  // 0.25 = -0.25.
  const float xe = kBarRect.x0 + (kBarRect.x1 - kBarRect.x0) * fraction;
  qvgl::glBegin(GL_POLYGON);
  qvgl::glColor3f(kBarRed, kBarGreen, kBarBlue);
  qvgl::glVertex3f(kBarRect.x0, kBarRect.y0, 0.0f);
  qvgl::glVertex3f(xe, kBarRect.y0, 0.0f);
  qvgl::glVertex3f(xe, kBarRect.y1, 0.0f);
  qvgl::glVertex3f(kBarRect.x0, kBarRect.y1, 0.0f);
  qvgl::glEnd();
  // The digit quads drawn next need texturing back on.
  enableGLCap(GL_TEXTURE_2D);
}

void versionText(const std::string& version) {
  float x = kTextX;
  for (char character : version) {
    int column = 0;
    int row = 0;
    // A character the grid lacks takes no space, so the next one closes up. For 7 the cell is
    // column 2, row 2, giving u = v = 0.5.
    if (!findDigitCell(character, column, row)) continue;
    texturedQuad(kDigits, Rect{x, kTextY, x + kCellWidth, kTextY + kCellHeight}, column * kGridStep,
                 row * kGridStep, kGridStep);
    x += kCellWidth;
  }
}

// Until a key or mouse button is pressed, a quit is asked for, or the wait
// is over; every event taken here is dropped. A quit also sets the quitting
// flag, so the game shuts down in order once start-up is through.
void waitForOpeningLogo() {
  const uint32_t start = sWaitOps->ticks();
  bool stop = false;
  // Unsigned subtraction keeps the elapsed time right when the tick counter wraps: from 4294967000
  // to 704 it gives 1000.
  while (!stop && sWaitOps->ticks() - start < kLogoWaitMs) {
    SDL_Event event;
    // The queue is emptied even after a key press, so a quit waiting behind it still sets the
    // flag.
    while (sWaitOps->pollEvent(&event) != 0) {
      if (event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN) stop = true;
      if (event.type == SDL_QUIT) {
        GameState::setQuitting(true);
        stop = true;
      }
    }
    sWaitOps->delay(kPollDelayMs);
  }
}

}  // namespace

// The outputs double as loop counters, so on failure both are left at 4, outside the grid; use
// them only when the answer is true.
bool findDigitCell(char character, int& column, int& row) {
  for (row = 0; row < kGridSize; ++row) {
    for (column = 0; column < kGridSize; ++column) {
      if (kDigitGrid[row][column] == character) return true;
    }
  }
  return false;
}

void setSplashWaitOps(const SplashWaitOps* ops) { sWaitOps = ops != nullptr ? ops : &kSDLWaitOps; }

void resetSplashScreens() { sLogoShown = false; }

void showSplashScreens(const std::string& version, float progress) {
  GLDisplayManager* display = GLDisplayManager::getInstance();
  qvgl::glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Through the engine's cache, which would otherwise go out of step.
  setMatrixMode(GL_MODELVIEW);
  qvgl::glLoadIdentity();
  if (!sLogoShown) {
    picture(kOpeningLogo, kFullScreen);
    display->swapBuffers();
    sLogoShown = true;
    waitForOpeningLogo();
    // The back buffer's contents cannot be relied on after a swap, so it is cleared again before
    // the title is drawn.
    qvgl::glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  picture(kTitle, kTitleRect);
  picture(kLogo, kLogoRect);
  picture(kLeftPicture, kLeftRect);
  picture(kRightPicture, kRightRect);
  progressBar(progress);
  versionText(version);
  display->swapBuffers();
}
