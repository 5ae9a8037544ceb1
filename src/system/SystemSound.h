#ifndef QV_SYSTEM_SYSTEMSOUND_H
#define QV_SYSTEM_SYSTEMSOUND_H

#include <string>

class VirtualMachine;

// The sound built-ins: loading, playing and shaping sound effects, queued
// world sounds and music tracks, each a thin call on the installed
// SoundHost. Sound IDs are the back end's.
class SystemSound {
public:
  static void sys_loadSound(VirtualMachine& vm);
  static void sys_freeSound(VirtualMachine& vm);
  static void sys_setSoundType(VirtualMachine& vm);
  static void sys_setSoundVolume(VirtualMachine& vm);
  static void sys_setSoundPriority(VirtualMachine& vm);
  static void sys_setSoundPanning(VirtualMachine& vm);
  static void sys_setSoundFrequency(VirtualMachine& vm);
  static void sys_playSound(VirtualMachine& vm);
  static void sys_stopSound(VirtualMachine& vm);
  static void sys_stopSoundWhenDone(VirtualMachine& vm);
  static void sys_isSoundPlaying(VirtualMachine& vm);
  static void sys_resetSoundSystem(VirtualMachine& vm);
  static void sys_attachSoundToObject(VirtualMachine& vm);
  static void sys_attachSoundToPoint(VirtualMachine& vm);
  static void sys_setSoundMapping(VirtualMachine& vm);
  static void sys_playQueuedSound(VirtualMachine& vm);
  static void sys_playQueuedSoundAtPoint(VirtualMachine& vm);
  static void sys_playTrack(VirtualMachine& vm);
  static void sys_loopTrack(VirtualMachine& vm);

  // The back end type of a script's playback type 1 to 4; 2 (played once
  // in 3D) for any other value.
  static int mapPlaybackType(int playbackType);
  // True for a name a script may hand to the sound loaders: relative and
  // without a ".." component.
  static bool isInsideGameFolder(const std::string& fileName);
};

#endif
