// Compiled alone: its enter() has the name of the other handler files' helper here.
#include "system/SystemSound.h"

#include "system/SoundHost.h"
#include "system/StackOpsX.h"
#include "util/ErrorLog.h"
#include "vm/VirtualMachine.h"

namespace {

// The host, or null with the built-in's line when none is installed.
SoundHost* hostFor(const char* handler) {
  SoundHost* host = SoundHost::installed();
  if (host == nullptr) ErrorLog::printError("SystemSound::%s(): no sound back end is installed.\n", handler);
  return host;
}

// The receiver goes first, as in every built-in.
StackOpsX enter(VirtualMachine& vm) {
  StackOpsX ops(vm.getStackOps());
  ops.discard();
  return ops;
}

// A built-in that takes a sound ID and pushes the back end's answer.
void answerForID(VirtualMachine& vm, const char* handler, bool (SoundHost::*call)(int)) {
  StackOpsX ops = enter(vm);
  const int soundID = ops.popInt();
  SoundHost* host = hostFor(handler);
  // The null test comes first, so without a back end the member pointer is never called and the
  // program gets false. The ID has been popped by then in either case.
  ops.pushBool(host != nullptr && (host->*call)(soundID));
}

// A file name from a script; false with the built-in's line when it leads
// outside the game folder.
bool acceptFileName(const char* handler, const std::string& fileName) {
  if (SystemSound::isInsideGameFolder(fileName)) return true;
  ErrorLog::printError("SystemSound::%s(): file name %s is outside the game folder.\n", handler, fileName.c_str());
  return false;
}

// Serves both track built-ins, which differ only in loop and in the name for the log. Neither
// pushes a result, so a missing back end shows up in the log alone.
void playTrack(VirtualMachine& vm, const char* handler, bool loop) {
  StackOpsX ops = enter(vm);
  const int track = ops.popInt();
  if (SoundHost* host = hostFor(handler)) host->playTrack(track, loop);
}

}  // namespace

int SystemSound::mapPlaybackType(int playbackType) {
  // Scripts count from 1 and the back end from 0, so 1 becomes 0 and 4 becomes 3. Values such as 0
  // or 5 give 2, the same as a script's 3.
  return playbackType >= 1 && playbackType <= 4 ? playbackType - 1 : 2;
}

// Walks through the name one component at a time, splitting at both kinds of slash. In "a/../b" it
// compares "a", then "..", and refuses. An empty name passes.
bool SystemSound::isInsideGameFolder(const std::string& fileName) {
  if (!fileName.empty() && fileName[0] == '/') return false;
  std::string::size_type start = 0;
  // The bound includes the size itself, so an empty last component, as in "a/", is still visited.
  // It also keeps start within what compare() accepts, since a larger one would throw.
  while (start <= fileName.size()) {
    std::string::size_type end = fileName.find_first_of("/\\", start);
    if (end == std::string::npos) end = fileName.size();
    // Compares the whole component, so a name with dots inside, such as "a..b", is allowed.
    if (fileName.compare(start, end - start, "..") == 0) return false;
    // Steps over the separator. After the last component this becomes size + 1, which ends the
    // loop.
    start = end + 1;
  }
  return true;
}

void SystemSound::sys_loadSound(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const std::string fileName = ops.popString();
  // Stays 0 when the name is refused or no back end is installed, and is pushed in those cases
  // too.
  int soundID = 0;
  if (acceptFileName("sys_loadSound", fileName)) {
    if (SoundHost* host = hostFor("sys_loadSound")) soundID = host->loadSound(fileName);
  }
  ops.pushInt(soundID);
}

void SystemSound::sys_freeSound(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const int soundID = ops.popInt();
  // Pushes nothing, so the program cannot learn whether the sound was freed.
  if (SoundHost* host = hostFor("sys_freeSound")) host->freeSound(soundID);
}

void SystemSound::sys_setSoundType(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const int soundID = ops.popInt();
  const int playbackType = ops.popInt();
  if (SoundHost* host = hostFor("sys_setSoundType")) host->setType(soundID, mapPlaybackType(playbackType));
  ops.pushBool(false);  // whatever writing the properties answered
}

void SystemSound::sys_setSoundVolume(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const int soundID = ops.popInt();
  const float volume = ops.popFloat();
  // Tested before the back end is looked up, so a negative volume is reported as such even when
  // none is installed. A volume of 0 is allowed.
  if (volume < 0.0f) {
    ErrorLog::printError("SystemSound::sys_setSoundVolume(): Must pass a non-negative number for volume.\n");
    ops.pushBool(false);
    return;
  }
  SoundHost* host = hostFor("sys_setSoundVolume");
  ops.pushBool(host != nullptr && host->setVolume(soundID, volume));
}

void SystemSound::sys_setSoundPriority(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  // Both arguments are taken off although nothing uses them, so that the answer below is all that
  // is left of the call.
  ops.popInt();
  ops.popInt();
  ErrorLog::printError("SystemSound::sys_setSoundPriority(): Function is not implemented.\n");
  ops.pushBool(false);
}

void SystemSound::sys_setSoundPanning(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const int soundID = ops.popInt();
  const float panning = ops.popFloat();
  SoundHost* host = hostFor("sys_setSoundPanning");
  ops.pushBool(host != nullptr && host->setPanning(soundID, panning));
}

void SystemSound::sys_setSoundFrequency(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const int soundID = ops.popInt();
  const int frequency = ops.popInt();
  // Refuses negative values only; 0 is passed on to the back end.
  if (frequency < 0) {
    ErrorLog::printError("SystemSound::sys_setSoundFrequency(): Must pass a non-negative frequency.\n");
    ops.pushBool(false);
    return;
  }
  SoundHost* host = hostFor("sys_setSoundFrequency");
  ops.pushBool(host != nullptr && host->setFrequency(soundID, frequency));
}

// This and the next three hand answerForID the SoundHost method to call, so the order of popping,
// checking and answering is written once.
void SystemSound::sys_playSound(VirtualMachine& vm) { answerForID(vm, "sys_playSound", &SoundHost::playSound); }

void SystemSound::sys_stopSound(VirtualMachine& vm) { answerForID(vm, "sys_stopSound", &SoundHost::stopSound); }

void SystemSound::sys_stopSoundWhenDone(VirtualMachine& vm) {
  answerForID(vm, "sys_stopSoundWhenDone", &SoundHost::stopSoundWhenDone);
}

void SystemSound::sys_isSoundPlaying(VirtualMachine& vm) {
  answerForID(vm, "sys_isSoundPlaying", &SoundHost::isSoundPlaying);
}

void SystemSound::sys_resetSoundSystem(VirtualMachine& vm) {
  // Called just to drop the receiver; there are no arguments, so the returned wrapper is not
  // needed.
  enter(vm);
  if (SoundHost* host = hostFor("sys_resetSoundSystem")) host->resetSoundSystem();
}

void SystemSound::sys_attachSoundToObject(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  // The sound's ID comes off the stack before the object's. Both are plain ints, so swapping the
  // pops would compile and attach the wrong things.
  const int soundID = ops.popInt();
  const int objectID = ops.popInt();
  SoundHost* host = hostFor("sys_attachSoundToObject");
  ops.pushBool(host != nullptr && host->attachSoundToObject(soundID, objectID));
}

void SystemSound::sys_attachSoundToPoint(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const int soundID = ops.popInt();
  const math::Point point = ops.popPoint();
  SoundHost* host = hostFor("sys_attachSoundToPoint");
  ops.pushBool(host != nullptr && host->attachSoundToPoint(soundID, point));
}

void SystemSound::sys_setSoundMapping(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const int soundID = ops.popInt();
  // Pops in the order minimum, maximum, scaling. All three are floats, so the compiler would not
  // notice a changed order.
  const float minDistance = ops.popFloat();
  const float maxDistance = ops.popFloat();
  const float scaling = ops.popFloat();
  SoundHost* host = hostFor("sys_setSoundMapping");
  ops.pushBool(host != nullptr && host->setSoundMapping(soundID, minDistance, maxDistance, scaling));
}

void SystemSound::sys_playQueuedSound(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const std::string fileName = ops.popString();
  bool played = false;
  // A refused name never reaches the back end, and played keeps its false for the answer.
  if (acceptFileName("sys_playQueuedSound", fileName)) {
    if (SoundHost* host = hostFor("sys_playQueuedSound")) played = host->playQueuedSound(fileName);
  }
  ops.pushBool(played);
}

void SystemSound::sys_playQueuedSoundAtPoint(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const std::string fileName = ops.popString();
  // Popped before the name is checked, so that a refusal does not leave the point on the stack
  // under the answer.
  const math::Point point = ops.popPoint();
  bool played = false;
  if (acceptFileName("sys_playQueuedSoundAtPoint", fileName)) {
    if (SoundHost* host = hostFor("sys_playQueuedSoundAtPoint")) played = host->playQueuedSoundAtPoint(fileName, point);
  }
  ops.pushBool(played);
}

// The call goes to the helper at the top, not to a method of the class.
void SystemSound::sys_playTrack(VirtualMachine& vm) { playTrack(vm, "sys_playTrack", false); }

void SystemSound::sys_loopTrack(VirtualMachine& vm) { playTrack(vm, "sys_loopTrack", true); }
