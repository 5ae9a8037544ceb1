#include "app/GLDisplayManager_SDL.h"

#include "app/Activation.h"
#include "app/GLFunctions.h"
#include "consoleqv/ConsoleShellHost.h"
#include "graphics/GLState.h"
#include "graphics/TextureManager.h"
#include "util/ErrorLog.h"
#include "util/NamedValueTable.h"
#include "util/RegistryMap.h"
#include "util/linux/vesk_desktop.h"
#include "util/linux/vesk_display.h"
#include "util/linux/vesk_paths.h"

#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace {

const char* const kGLLibraryKey = "user/rodevedod/world/gllibrary";
const char* const kOpenGLLibKey = "user/rodevedod/world/OpenGL_LIB";
const DisplayMode kSmallerModes[] = {{1024, 768, 0, 0}, {800, 600, 0, 0}, {640, 480, 0, 0}};

const char* const kVideoDriverVariable = "SDL_VIDEODRIVER";
const char* const kX11Driver = "x11";
// An X server resetting after its last client left refuses one
// connection (Xlib gives up on it after about half a second) and takes the
// next; a display with no server at all is given up on within a quarter
// of a second.
constexpr int kVideoAttempts = 5;
constexpr uint32_t kVideoRetryDelayMs = 50;

bool sGlide = false;
GLDisplayManager* sInstance = nullptr;  // never deleted

void logWindow(const std::string& text) {
  if (ErrorLog::isEnabled('V')) ErrorLog::printString(text);
}

void setHaveContext(bool have) { namedFlags().set("haveOpenGLContext", have); }

bool onX11() { return std::strcmp(std::getenv(kVideoDriverVariable), kX11Driver) == 0; }

// SDL video on the X display, with a connection of the game's own held
// first so that SDL's probe connection is never the server's last client
// (see vesk_display.h). A server that was resetting as the game started
// (another program's last client had just left) is asked again, a bounded
// number of times, and the log says so.
bool startVideo() {
  const char* display = std::getenv("DISPLAY");
  const bool retry = onX11() && display != nullptr && *display != '\0';
  for (int attempt = 1;; ++attempt) {
    const bool held = !onX11() || vesk_holddisplay() != 0;
    if (held && SDL_Init(SDL_INIT_VIDEO) == 0) {
      if (attempt > 1) {
        ErrorLog::printString(
            ErrorLog::formatString("The X display \"%s\" answered at attempt %d.", display, attempt));
      }
      return true;
    }
    if (!retry || attempt == kVideoAttempts) return false;
    if (attempt == 1) {
      ErrorLog::printString(ErrorLog::formatString(
          "The X display \"%s\" refused the game's connection (%s); trying again, up to %d times.", display,
          held ? SDL_GetError() : "no connection", kVideoAttempts - 1));
    }
    SDL_Delay(kVideoRetryDelayMs);
  }
}

}  // namespace

GLDisplayManager* GLDisplayManager::findInstance() { return sInstance; }

void GLDisplayManager::installInstance(GLDisplayManager* display) { sInstance = display; }

std::string GLDisplayManager::noDisplayMessage(const char* display) {
  const std::string advice =
      "set DISPLAY to a running X server, or start the game with scripts/play, which runs it under Xvfb when there "
      "is none.";
  if (display == nullptr || *display == '\0') return "Quintaver needs an X display, but DISPLAY is not set: " + advice;
  return std::string("Quintaver cannot open the X display \"") + display + "\": " + advice;
}

GLDisplayManager* GLDisplayManager::getInstance() {
  if (sInstance == nullptr) {
    // The game's window is a GL window on an X display. SDL's other video
    // drivers (text terminals, frame buffers) cannot give it one, and some
    // write to the terminal as they start, so they are tried only when the
    // environment asks for them.
    if (std::getenv(kVideoDriverVariable) == nullptr) setenv(kVideoDriverVariable, kX11Driver, 1);
    GLDisplayManager* made = new GLDisplayManager_SDL;
    if (!startVideo()) {
      delete made;
      vesk_releasedisplay();
      if (onX11()) {
        // No X server to talk to is the environment's doing, not a fault of
        // the game: one plain line, no crash report.
        ErrorLog::printString(noDisplayMessage(std::getenv("DISPLAY")));
        ErrorLog::flush();
        std::exit(kNoDisplayStatus);
      }
      ErrorLog::fatalError("Unable to initialize SDL display: %s\n", SDL_GetError());
    }
    sInstance = made;
  }
  return sInstance;
}

bool GLDisplayManager_SDL::isGlideRenderer() { return sGlide; }

std::string GLDisplayManager_SDL::chooseGLLibrary() {
  util::RegEntry& gllibrary = util::RegistryMap::lookup(kGLLibraryKey);
  if (gllibrary.exists()) return gllibrary.getString();
  util::RegEntry& openglLib = util::RegistryMap::lookup(kOpenGLLibKey);
  if (openglLib.exists()) return openglLib.getString();
  return kDefaultGLLibrary;
}

bool GLDisplayManager_SDL::setupRenderer() {
  if (std::getenv("MESA_GLX_FX") == nullptr) setenv("MESA_GLX_FX", "f", 1);
  setenv("FX_GLIDE_NO_SPLASH", "1", 1);
  setenv("MESA_FX_NO_SIGNALS", "1", 1);
  const char* oldPath = std::getenv("LD_LIBRARY_PATH");
  std::string path = oldPath != nullptr ? std::string(oldPath) + ":" + vesk_getdatadir() : vesk_getdatadir();
  setenv("LD_LIBRARY_PATH", path.c_str(), 1);
  mLibrary = chooseGLLibrary();
  return SDL_GL_LoadLibrary(mLibrary.c_str()) == 0;
}

std::vector<DisplayMode> GLDisplayManager_SDL::listModes() {
  std::vector<DisplayMode> modes;
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  if (info == nullptr || info->vfmt == nullptr) return modes;
  const int32_t depth = info->vfmt->BitsPerPixel;
  SDL_Rect** rects = SDL_ListModes(info->vfmt, SDL_OPENGL | (mFullscreen ? SDL_FULLSCREEN : 0));
  if (rects == nullptr) return modes;
  if (rects == reinterpret_cast<SDL_Rect**>(-1)) {
    int desktopWidth = 0;
    int desktopHeight = 0;
    // Before the first window there is none to ask the screen of: SDL's
    // video information then holds the desktop's size.
    if (vesk_getdesktopsize(&desktopWidth, &desktopHeight) == 0 && info->current_w > 0 && info->current_h > 0) {
      desktopWidth = info->current_w;
      desktopHeight = info->current_h;
    }
    modes.push_back({desktopWidth, desktopHeight, depth, 0});
    for (const DisplayMode& smaller : kSmallerModes) {
      if (smaller.width < desktopWidth && smaller.height < desktopHeight) {
        modes.push_back({smaller.width, smaller.height, depth, 0});
      }
    }
    return modes;
  }
  for (int i = 0; rects[i] != nullptr; ++i) modes.push_back({rects[i]->w, rects[i]->h, depth, 0});
  return modes;
}

bool GLDisplayManager_SDL::initWindow() {
  logWindow("Entering GLD::initWindow");
  bool result = initWindowCommon();
  if (result) {
    logWindow("super::initWindow succeeded");
    setenv("SDL_VIDEO_X11_DGAMOUSE", "0", 1);
    // SDL video was shut down with the last window; start it again.
    // SDL video, and the GL library with it, went with the last window:
    // start both again, so the library the settings chose stays in use.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0 ||
          (!mLibrary.empty() && SDL_GL_LoadLibrary(mLibrary.c_str()) != 0)) {
        std::fprintf(stderr, "Couldn't set %dx%d GL mode: %s\n", mWidth, mHeight, SDL_GetError());
        setActivateLocked(false);
        return false;
      }
    }
    SDL_WM_SetCaption(kWindowTitle, kIconName);
    SDL_ShowCursor(SDL_DISABLE);
    // SDL waits without end for a grab another program holds, and a
    // full-screen window is a grab: beside another full-screen program the
    // game opens in a window, without the grab.
    const bool pointerFree = vesk_cangrabpointer() != 0;
    if (pointerFree) {
      SDL_WM_GrabInput(SDL_GRAB_ON);
    } else if (mFullscreen) {
      ErrorLog::printString("Another program holds the pointer of the display; the game opens in a window.");
      mFullscreen = false;
    }
    std::string iconPath = std::string(vesk_getdatadir()) + "/icon.bmp";
    if (SDL_Surface* icon = SDL_LoadBMP(iconPath.c_str())) {
      SDL_WM_SetIcon(icon, nullptr);
      SDL_FreeSurface(icon);
    }
    // The stencil bits the settings promise the frame loop (its overdraw
    // count) are asked of the window; without them it would read zeros.
    if (mStencilBits > 0) SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, mStencilBits);
    SDL_Surface* window = nullptr;
    if (mFullscreen) {
      window = SDL_SetVideoMode(mWidth, mHeight, mDepth, SDL_OPENGL | SDL_FULLSCREEN);
      if (window == nullptr) mFullscreen = false;
    }
    if (window == nullptr) window = SDL_SetVideoMode(mWidth, mHeight, mDepth, SDL_OPENGL);
    if (window == nullptr) {
      std::fprintf(stderr, "Couldn't set %dx%d GL mode: %s\n", mWidth, mHeight, SDL_GetError());
      return false;
    }
    logWindow("GLD::initWindow -- created  window");
    initInputDevices();
    result = initOpenGL();
    if (!sGlide) SDL_WM_GrabInput(SDL_GRAB_OFF);
    TextureManager::cacheAll();
    mGamma = 1.0f;
    util::RegEntry& gamma = util::RegistryMap::lookup(ConsoleShellHost::kGammaKey);
    if (gamma.exists()) setGamma(gamma.getFloat());
  }
  setActivateLocked(false);
  logWindow(std::string("GLD::initWindow -- returning ") + (result ? "true" : "false"));
  return result;
}

bool GLDisplayManager_SDL::initOpenGL() {
  setHaveContext(true);
  logWindow("GLD::initOpenGL - have context, initializing GL");
  bool loaded = loadGLFunctions();
  const GLubyte* renderer = qvgl::glGetString(GL_RENDERER);
  if (renderer != nullptr && std::strstr(reinterpret_cast<const char*>(renderer), "Glide ") != nullptr) sGlide = true;
  if (loaded) initGLState();
  return loaded;
}

void GLDisplayManager_SDL::destroyOpenGL() {
  logWindow("GLD::destroyOpenGL");
  setHaveContext(false);
  qvgl::clearGLFunctions();
}

bool GLDisplayManager_SDL::destroyWindow(bool final) {
  logWindow("GLD::destroyWindow");
  GLDisplayManager::destroyWindow(final);
  logWindow("super::destroyWindow succeeded");
  destroyOpenGL();
  logWindow("GLD::destroyWindow -- OpenGL destroyed");
  closeInputDevices();
  logWindow("GLD::destroyWindow -- destroying window");
  SDL_Quit();
  // A window made again after this one needs the display held as well.
  if (final) vesk_releasedisplay();
  return true;
}

void GLDisplayManager_SDL::swapBuffers() { SDL_GL_SwapBuffers(); }

bool GLDisplayManager_SDL::setGamma(float gamma) {
  if (ErrorLog::isEnabled('V')) {
    std::ostringstream text;
    text << "GLDisplayManager::setGamma(" << gamma << ")";
    ErrorLog::printString(text.str());
  }
  if (!(gamma > 0.0f && gamma < 2.0f)) return false;
  if (SDL_SetGamma(gamma, gamma, gamma) != 0) return false;
  mGamma = gamma;
  return true;
}
