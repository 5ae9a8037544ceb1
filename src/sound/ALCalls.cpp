/*
 * Binds the functions of a sound library opened at run time to typed pointers that callers go
 * through. The shared table starts with null pointers, so load has to succeed before one of them
 * is called. Loading fills a local copy first and then assigns it over the table in one step, so
 * the table ends up with either the full set or nothing.
 */
#include "sound/ALCalls.h"

#include <dlfcn.h>

namespace {

// Fn is deduced from the slot, so the untyped address from dlsym takes that field's own pointer
// type. The compiler cannot check the name against the slot, so each pair has to be kept matching
// by hand.
template <class Fn>
bool lookUp(void* library, const char* name, Fn& slot, std::string& missing) {
  slot = reinterpret_cast<Fn>(dlsym(library, name));
  if (slot != nullptr) return true;
  missing = name;
  return false;
}

}  // namespace

ALCalls& ALCalls::table() {
  static ALCalls calls;
  return calls;
}

bool ALCalls::load(void* library, std::string& missing) {
  ALCalls t;
  // The && chain stops at the first failed lookup: without alGenSources, missing reads
  // "alGenSources" and no later name is tried. A new field needs its own lookup here, or it stays
  // null after a successful load.
  const bool ok = lookUp(library, "alcCreateContext", t.alcCreateContext, missing) &&
                  lookUp(library, "alcGetCurrentContext", t.alcGetCurrentContext, missing) &&
                  lookUp(library, "alcMakeContextCurrent", t.alcMakeContextCurrent, missing) &&
                  lookUp(library, "alcDestroyContext", t.alcDestroyContext, missing) &&
                  lookUp(library, "alGetProcAddress", t.alGetProcAddress, missing) &&
                  lookUp(library, "alGenSources", t.alGenSources, missing) &&
                  lookUp(library, "alGenBuffers", t.alGenBuffers, missing) &&
                  lookUp(library, "alSourcei", t.alSourcei, missing) &&
                  lookUp(library, "alGetBufferi", t.alGetBufferi, missing) &&
                  lookUp(library, "alDeleteSources", t.alDeleteSources, missing) &&
                  lookUp(library, "alDeleteBuffers", t.alDeleteBuffers, missing) &&
                  lookUp(library, "alSourcePlay", t.alSourcePlay, missing) &&
                  lookUp(library, "alGetSourcei", t.alGetSourcei, missing) &&
                  lookUp(library, "alGetSourcef", t.alGetSourcef, missing) &&
                  lookUp(library, "alSourcef", t.alSourcef, missing) &&
                  lookUp(library, "alSource3f", t.alSource3f, missing) &&
                  lookUp(library, "alSourcefv", t.alSourcefv, missing) &&
                  lookUp(library, "alSourceStop", t.alSourceStop, missing) &&
                  lookUp(library, "alListenerfv", t.alListenerfv, missing) &&
                  lookUp(library, "alListenerf", t.alListenerf, missing) &&
                  lookUp(library, "alGetListenerf", t.alGetListenerf, missing) &&
                  lookUp(library, "alcOpenDevice", t.alcOpenDevice, missing) &&
                  lookUp(library, "alcCloseDevice", t.alcCloseDevice, missing) &&
                  lookUp(library, "alcGetIntegerv", t.alcGetIntegerv, missing) &&
                  lookUp(library, "alGetError", t.alGetError, missing) &&
                  lookUp(library, "alBufferData", t.alBufferData, missing) &&
                  lookUp(library, "alSourceQueueBuffers", t.alSourceQueueBuffers, missing) &&
                  lookUp(library, "alSourceUnqueueBuffers", t.alSourceUnqueueBuffers, missing);
  *this = ok ? t : ALCalls();
  return ok;
}
