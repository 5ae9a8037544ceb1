#ifndef QV_APP_GLFUNCTIONS_H
#define QV_APP_GLFUNCTIONS_H

// The shell's way to OpenGL. The GL library is loaded at run time, so every
// GL function the shell calls is a pointer in namespace qvgl that
// loadGLFunctions fills by name (the engine's list of entry points) after
// each window with a GL context has been created; it then hands the same
// addresses to the engine's table. gl.h is included for its types and
// constants only; calling a GL function without the qvgl:: prefix fails to
// link, which is intended.
#include "graphics/GLCalls.h"

namespace qvgl {

#define QV_GL_DECLARE(name) extern decltype(&::name) name;
QV_GL_ALL(QV_GL_DECLARE)
#undef QV_GL_DECLARE

// How an entry point's address is found by name; null when the library has
// none. The game uses SDL_GL_GetProcAddress on the loaded library.
using ProcLookup = void* (*)(const char* name);

// Replaces the lookup (tests give a table of their own); null restores SDL's.
void setProcLookup(ProcLookup lookup);

// The number of entry points in the table.
int entryPointCount();

// GL call counting for the shell's pointers and the engine's table alike
// (graphics::setGLCallCounting); the counts are the engine's.
void setCallCounting(bool on);

// Null every pointer and reset the engine's table, so nothing from a
// library that is gone is reached.
void clearGLFunctions();

}  // namespace qvgl

// The address of the named entry point, or null.
void* getGLProcAddress(const char* name);
// The address of the named entry point; a missing one ends the program
// ("GetProcAddress(\"name\") failed!") with the pointers before it filled.
void* requireGLProc(const char* name);
// Fills the whole table group by group, then the engine's table; always
// true (a gap is fatal).
bool loadGLFunctions();

#endif
