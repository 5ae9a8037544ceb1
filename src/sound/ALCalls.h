#ifndef QV_SOUND_ALCALLS_H
#define QV_SOUND_ALCALLS_H

// The sound library's entry points. The library is opened at run time; its
// headers give types and constants only, so no prototypes are declared.
#ifndef AL_NO_PROTOTYPES
#define AL_NO_PROTOTYPES
#endif
#ifndef ALC_NO_PROTOTYPES
#define ALC_NO_PROTOTYPES
#endif
#include <AL/al.h>
#include <AL/alc.h>

#include <string>

// The table of the sound library's entry points, shared by the whole
// program and filled from an opened library. Every call of the back end goes
// through it.
struct ALCalls {
  LPALCCREATECONTEXT alcCreateContext = nullptr;
  LPALCGETCURRENTCONTEXT alcGetCurrentContext = nullptr;
  LPALCMAKECONTEXTCURRENT alcMakeContextCurrent = nullptr;
  LPALCDESTROYCONTEXT alcDestroyContext = nullptr;
  LPALGETPROCADDRESS alGetProcAddress = nullptr;
  LPALGENSOURCES alGenSources = nullptr;
  LPALGENBUFFERS alGenBuffers = nullptr;
  LPALSOURCEI alSourcei = nullptr;
  LPALGETBUFFERI alGetBufferi = nullptr;
  LPALDELETESOURCES alDeleteSources = nullptr;
  LPALDELETEBUFFERS alDeleteBuffers = nullptr;
  LPALSOURCEPLAY alSourcePlay = nullptr;
  LPALGETSOURCEI alGetSourcei = nullptr;
  LPALGETSOURCEF alGetSourcef = nullptr;
  LPALSOURCEF alSourcef = nullptr;
  LPALSOURCE3F alSource3f = nullptr;
  LPALSOURCEFV alSourcefv = nullptr;
  LPALSOURCESTOP alSourceStop = nullptr;
  LPALLISTENERFV alListenerfv = nullptr;
  LPALLISTENERF alListenerf = nullptr;
  LPALGETLISTENERF alGetListenerf = nullptr;
  // This library needs a device of its own, makes buffers from sample data
  // and streams through a queue of buffers.
  LPALCOPENDEVICE alcOpenDevice = nullptr;
  LPALCCLOSEDEVICE alcCloseDevice = nullptr;
  LPALCGETINTEGERV alcGetIntegerv = nullptr;
  LPALGETERROR alGetError = nullptr;
  LPALBUFFERDATA alBufferData = nullptr;
  LPALSOURCEQUEUEBUFFERS alSourceQueueBuffers = nullptr;
  LPALSOURCEUNQUEUEBUFFERS alSourceUnqueueBuffers = nullptr;

  // The one table of the process.
  static ALCalls& table();

  // Looks every entry point up in the opened library, in table order. True
  // when all were found; else the name of the first missing one is stored
  // in missing and the table is left empty.
  bool load(void* library, std::string& missing);
  // Forgets every entry point (the library was closed).
  void clear() { *this = ALCalls(); }
};

#endif
