#include "app/GLFunctions.h"

#include "graphics/GLCallCounting.h"
#include "util/ErrorLog.h"

#include <SDL/SDL.h>

namespace qvgl {

#define QV_GL_DEFINE(name) decltype(&::name) name = nullptr;
QV_GL_ALL(QV_GL_DEFINE)
#undef QV_GL_DEFINE

namespace {
void* sdlLookup(const char* name) { return SDL_GL_GetProcAddress(name); }

}  // namespace

ProcLookup sLookup = &sdlLookup;  // read by getGLProcAddress below

void setProcLookup(ProcLookup lookup) { sLookup = lookup != nullptr ? lookup : &sdlLookup; }

int entryPointCount() { return graphics::glEntryPointCount(); }

void setCallCounting(bool on) {
  if (graphics::isGLCallCounting() == on) return;
  graphics::setGLCallCounting(on);
  // The shell's pointers follow the engine's table while they are filled.
  if (glGetError == nullptr) return;
  const graphics::GLCalls& engine = graphics::glCalls();
#define QV_GL_FOLLOW(name) name = engine.name;
  QV_GL_ALL(QV_GL_FOLLOW)
#undef QV_GL_FOLLOW
}

void clearGLFunctions() {
  setCallCounting(false);
#define QV_GL_CLEAR(name) name = nullptr;
  QV_GL_ALL(QV_GL_CLEAR)
#undef QV_GL_CLEAR
  graphics::resetGLCalls();
}


}  // namespace qvgl

void* getGLProcAddress(const char* name) {
  return qvgl::sLookup(name);
}

void* requireGLProc(const char* name) {
  void* address = getGLProcAddress(name);
  if (address == nullptr) ErrorLog::fatalError("GetProcAddress(\"%s\") failed!", name);
  return address;
}

bool loadGLFunctions() {
  const bool counting = graphics::isGLCallCounting();
  qvgl::setCallCounting(false);
  // One statement per entry point in table order, so that the pointers
  // fetched before a missing one stay filled.
#define QV_GL_LOAD(name) qvgl::name = reinterpret_cast<decltype(qvgl::name)>(requireGLProc(#name));
  QV_GL_ALL(QV_GL_LOAD)
#undef QV_GL_LOAD
  // The buffer-object entry points stay as they are until the context is
  // probed for them.
  graphics::GLCalls engine = graphics::glCalls();
#define QV_GL_HAND_OVER(name) engine.name = qvgl::name;
  QV_GL_ALL(QV_GL_HAND_OVER)
#undef QV_GL_HAND_OVER
  graphics::GLCalls::install(engine);
  qvgl::setCallCounting(counting);
  return true;
}
