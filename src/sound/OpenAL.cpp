/*
 * Plays sound effects and one streamed music track through an OpenAL library that is loaded at run
 * time. The library must be open and its function table filled before a device and context are
 * made, and shutdown takes these down in reverse. Each effect has its own source, while effects
 * loaded from the same file share a counted buffer; a separate record keeps each sound's
 * properties until they are pushed to its source. Music is decoded on a thread of its own that
 * shares a locked feed object with the back end. The static functions at the end reach whichever
 * back end is current.
 */
#include "sound/OpenAL.h"

#include "sound/DecoderFaultGuard.h"
#include "sound/MpegAudioCheck.h"
#include "sound/SoundPositionFunctor.h"
#include "sound/WaveDecoder.h"
#include "util/ErrorLog.h"
#include "util/linux/vesk_paths.h"
#include "world/ObjectPool.h"

#include <smpeg.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Paths longer than this cannot be formed; such a file counts as not found.
constexpr size_t kMaxPath = 4095;
// Counted in samples, not frames or bytes: with two channels this is 8192 samples, which take
// 16384 bytes at 16 bits each.
constexpr int kMusicChunkSamples = 4096 * OpenAL::kMusicChannels;
constexpr auto kMusicFeedPeriod = std::chrono::milliseconds(10);

// Shared by all instances and read by openLibrary, so a change takes effect at the next init.
std::string sLibraryName = OpenAL::kLibraryName;

// The path is filled in even when it is too long; only the result tells whether it may be used.
bool formPath(const std::string& directory, const std::string& name, std::string& path) {
  path = directory + "/" + name;
  return path.size() <= kMaxPath;
}

// Where a sound file is looked for: as given when absolute, else under the
// preferences directory, the data directory and the current directory.
std::vector<std::string> candidatePaths(const std::string& name) {
  std::vector<std::string> paths;
  if (!name.empty() && name[0] == '/') {
    if (name.size() <= kMaxPath) paths.push_back(name);
    return paths;
  }
  for (const char* directory : {vesk_getprefsdir(), vesk_getdatadir(), "."}) {
    std::string path;
    if (formPath(directory, name, path)) paths.push_back(path);
  }
  return paths;
}

// True when a call that makes something left no error behind.
bool madeIt(ALCalls& al) { return al.alGetError() == AL_NO_ERROR; }

// Anything but one channel counts as stereo, and anything but 8 bits as 16.
ALenum bufferFormat(const WaveDecoder::Samples& samples) {
  if (samples.channels == 1) return samples.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
  return samples.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

// ALSA's error handler, in place of the one that prints "ALSA lib" lines.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// The sound libraries report every device they try and cannot open, in
// lines of their own ("AL lib: (EE) ...", "ALSA lib ..."); on a machine
// without sound that is noise, and init's caller says in one line why sound
// is off. A player who sets ALSOFT_LOGLEVEL asks for those lines: then both
// libraries keep their voices. Done once, before the library is first
// opened (it reads the setting when it starts).
void quietSoundLibraries() {
  static bool done = false;
  if (done) return;
  // Set before the variable is looked at, because setenv below would make a second call take the
  // setting for the player's own.
  done = true;
  if (std::getenv(OpenAL::kLogLevelVariable) != nullptr) return;
  setenv(OpenAL::kLogLevelVariable, "0", 1);
  // OpenAL Soft loads ALSA itself; this handle to the same library stays
  // open, so the quiet handler stays in place.
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  // Without ALSA's library there are no lines of its to silence.
  if (alsa == nullptr) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  // The handler's setter is looked up by name, so this program needs no link to ALSA and runs
  // where it is absent.
  auto setHandler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (setHandler != nullptr) setHandler(&ignoreAlsaError);
}

// Why no device opened, in the player's words.
std::string noDeviceReason() {
  const char* drivers = std::getenv("ALSOFT_DRIVERS");
  // A variable that is set but empty counts as not set.
  if (drivers != nullptr && *drivers != '\0') return std::string("OpenAL tried the drivers ") + drivers;
  return "OpenAL tried its default drivers";
}

// Tells whether any context is current, not whether it is this back end's. The function pointer is
// tested first because it is null while no library is loaded, and the static functions may be
// called then.
bool contextIsCurrent() {
  ALCalls& al = ALCalls::table();
  return al.alcGetCurrentContext != nullptr && al.alcGetCurrentContext() != nullptr;
}

}  // namespace

OpenAL::OpenAL() : mBufferCache(100) {}

OpenAL::~OpenAL() { shutdown(); }

// Hands back the old name so that the caller can restore it. A library that is already open stays
// in use until the next init.
std::string OpenAL::setLibraryName(const std::string& name) {
  std::string previous = sLibraryName;
  sLibraryName = name;
  return previous;
}

// The active sound interface may be another back end or none; the cast then gives null, which
// callers must test.
OpenAL* OpenAL::current() { return dynamic_cast<OpenAL*>(SoundInterface::getInstance()); }

// Tries the copy under the data directory first, then leaves the bare name to the loader's own
// search. On a missing symbol the handle stays open; the next shutdown, from init or the
// destructor, closes it.
bool OpenAL::openLibrary() {
  quietSoundLibraries();
  std::string path;
  if (formPath(vesk_getdatadir(), "lib/" + sLibraryName, path)) mLibraryHandle = dlopen(path.c_str(), RTLD_LAZY);
  if (mLibraryHandle == nullptr) {
    // Kept in path so that the message about a missing symbol names the library that was really
    // opened.
    path = sLibraryName;
    mLibraryHandle = dlopen(path.c_str(), RTLD_LAZY);
  }
  if (mLibraryHandle == nullptr) {
    ErrorLog::printError("OpenAL::init(): Unable to load OpenAL (%s)\n", sLibraryName.c_str());
    mInitFailure = sLibraryName + " could not be loaded";
    return false;
  }
  std::string missing;
  if (!ALCalls::table().load(mLibraryHandle, missing)) {
    ErrorLog::printError("OpenAL::init(): Unable to load OpenAL (Couldn't find symbol %s in %s)\n", missing.c_str(),
                         path.c_str());
    mInitFailure = path + " lacks " + missing;
    return false;
  }
  return true;
}

// Starts with a shutdown, so it can be called again to change the rate; all sounds and music of
// the earlier run are gone then. After a failure mContext is null, which makes loadSound,
// playSound and the like refuse, and mInitFailure holds the reason.
bool OpenAL::init(int /*channels*/, int sampleRate) {
  shutdown();
  mInitFailure.clear();
  if (!openLibrary()) return false;
  ALCalls& al = ALCalls::table();
  mDevice = al.alcOpenDevice(nullptr);
  if (mDevice == nullptr) {
    mInitFailure = noDeviceReason();
    return false;
  }
  // The list is pairs of a name and a value, and the single 0 ends it.
  const ALCint attributes[] = {ALC_FREQUENCY, sampleRate, 0};
  mContext = al.alcCreateContext(mDevice, attributes);
  if (mContext == nullptr) {
    al.alcCloseDevice(mDevice);
    mDevice = nullptr;
    mInitFailure = "the playback device refused to play at " + std::to_string(sampleRate) + " Hz";
    return false;
  }
  al.alcMakeContextCurrent(mContext);
  // IDs are handed out from 1 up, which leaves 0 free to mean a failed load. Only init starts the
  // count again, so IDs are not reused after resetSoundSystem.
  mLastSoundID = 0;
  return true;
}

// Reads and decodes a whole file into a new buffer, or returns 0 after logging why. It looks for
// the lower-case name on disk; the name as given is used only in messages.
ALuint OpenAL::makeBuffer(const char* fileName, const std::string& lowerName) {
  const std::vector<std::string> paths = candidatePaths(lowerName);
  bool found = false;
  for (const std::string& path : paths) {
    struct stat status;
    if (stat(path.c_str(), &status) == 0) {
      found = true;
      break;
    }
  }
  if (!found) {
    ErrorLog::printError("OpenAL::loadSound(%s): Couldn't stat file\n", fileName);
    return 0;
  }
  FILE* file = nullptr;
  // The first candidate that opens wins, so a file that exists but cannot be read in one directory
  // does not hide a readable one in the next.
  for (const std::string& path : paths) {
    file = std::fopen(path.c_str(), "rb");
    if (file != nullptr) break;
  }
  if (file == nullptr) {
    ErrorLog::printError("OpenAL::loadSound(%s): Couldn't open file\n", fileName);
    return 0;
  }
  std::vector<unsigned char> bytes;
  unsigned char block[16384];
  size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.insert(bytes.end(), block, block + got);
  std::fclose(file);
  if (bytes.empty()) {
    ErrorLog::printError("OpenAL::loadSound(%s): Couldn't read data\n", fileName);
    return 0;
  }
  WaveDecoder::Samples samples;
  if (!WaveDecoder::decode(bytes.data(), bytes.size(), samples)) {
    ErrorLog::printError("OpenAL::loadSound(%s): Couldn't decode sound data\n", fileName);
    return 0;
  }
  ALCalls& al = ALCalls::table();
  // OpenAL keeps an error until it is read. Reading it here drops one left by earlier calls, so
  // that madeIt judges only the call that follows.
  al.alGetError();
  ALuint buffer = 0;
  al.alGenBuffers(1, &buffer);
  if (!madeIt(al)) {
    ErrorLog::printError("OpenAL::loadSound(%s): Couldn't create a buffer\n", fileName);
    return 0;
  }
  // OpenAL copies the samples, so the file's bytes and the decoded data can go when this method
  // returns.
  al.alBufferData(buffer, bufferFormat(samples), samples.data, static_cast<ALsizei>(samples.size),
                  samples.sampleRate);
  if (!madeIt(al)) {
    al.alDeleteBuffers(1, &buffer);
    ErrorLog::printError("OpenAL::loadSound(%s): Couldn't create a buffer\n", fileName);
    return 0;
  }
  return buffer;
}

// Each call makes a new sound with its own ID and source, even for a file already loaded, so the
// same effect can play several times at once. Loading "Ding.wav" and then "ding.wav" gives two IDs
// and one buffer with a refCount of 2.
int OpenAL::loadSound(const char* fileName) {
  if (mContext == nullptr) return 0;
  if (fileName == nullptr) fileName = "";
  std::string lowerName = fileName;
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes above 127 are where char is signed.
  for (char& c : lowerName) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

  auto cached = mBufferCache.find(lowerName);
  const bool shared = cached != mBufferCache.end();
  const ALuint buffer = shared ? cached->second->buffer : makeBuffer(fileName, lowerName);
  if (buffer == 0) return 0;

  ALCalls& al = ALCalls::table();
  al.alGetError();
  ALuint source = 0;
  al.alGenSources(1, &source);
  if (!madeIt(al)) {
    // A buffer made just now has no other user and must go; a shared one still belongs to the
    // sounds that loaded it earlier.
    if (!shared) al.alDeleteBuffers(1, &buffer);
    ErrorLog::printError("OpenAL::loadSound(%s): Couldn't create a source\n", fileName);
    return 0;
  }
  al.alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));

  // The count is raised only once the source exists, so a failed load leaves it as it was.
  if (shared) {
    ++cached->second->refCount;
  } else {
    auto ref = std::make_unique<BufferRef>();
    ref->refCount = 1;
    ref->buffer = buffer;
    mBufferCache[lowerName] = std::move(ref);
  }
  auto sound = std::make_unique<SoundSource>();
  sound->source = source;
  sound->buffer = buffer;
  sound->fileName = lowerName;
  ++mLastSoundID;
  mSoundList[mLastSoundID] = std::move(sound);
  return mLastSoundID;
}

// Looking up an ID that has no record creates one with default properties, so getProperties also
// answers for an unknown ID.
SoundProperties& OpenAL::record(int soundID) { return mPropsList[soundID]; }

// Only stores the properties. The source gets them at the next updatePlayingChannelWithProperties,
// which playSound calls itself.
bool OpenAL::setProperties(int soundID, const SoundProperties& properties) {
  if (mContext == nullptr) return false;
  mPropsList[soundID] = properties;
  return true;
}

SoundProperties OpenAL::getProperties(int soundID) { return record(soundID); }

namespace {

// A looping 3D sound keeps its type; any other type that is not 3D becomes PLAY_3D, so a 2D loop
// stops being a loop.
void makeThreeD(SoundProperties& properties) {
  if (properties.getType() != PLAY_3D && properties.getType() != LOOP_3D) properties.setType(PLAY_3D);
}

}  // namespace

// Only notes which object the sound follows, in place of any object it followed before; the
// position comes with the next setPositionFunctor call.
bool OpenAL::attachSoundToObject(int soundID, int objectID) {
  if (mSoundList.count(soundID) == 0) {
    ErrorLog::printError("OpenAL::attachSoundToObject(%d, %d): Invalid sound ID, couldn't attach sound.\n", soundID,
                         objectID);
    return false;
  }
  makeThreeD(record(soundID));
  mAttachList[soundID] = objectID;
  ObjectPool::addDeletionHook(&OpenAL::objectDeleted);
  return true;
}

// The hook is a plain function without an instance, so it looks up the back end that is active
// when the object goes.
void OpenAL::objectDeleted(int objectID) {
  if (OpenAL* backEnd = current()) backEnd->stopObjectSounds(objectID);
}

// Walks the whole list because several sounds may follow one object. The sounds stay loaded and
// can be played again.
void OpenAL::stopObjectSounds(int objectID) {
  for (auto it = mAttachList.begin(); it != mAttachList.end();) {
    if (it->second != objectID) {
      ++it;
      continue;
    }
    const int soundID = it->first;
    it = mAttachList.erase(it);
    auto sound = mSoundList.find(soundID);
    if (mContext != nullptr && sound != mSoundList.end()) ALCalls::table().alSourceStop(sound->second->source);
    record(soundID).setHasPosition(false);
  }
}

// The point goes into the record only; it reaches the source when the sound is next played or
// updated.
bool OpenAL::attachSoundToPoint(int soundID, const math::Point& point) {
  if (mSoundList.count(soundID) == 0) return false;
  SoundProperties& properties = record(soundID);
  properties.setPosition(point);
  makeThreeD(properties);
  return true;
}

// Forgets the object but leaves the sound playing where it was last placed. False also when the
// sound was not attached.
bool OpenAL::detachSound(int soundID) {
  if (mContext == nullptr) return false;
  return mAttachList.erase(soundID) > 0;
}

bool OpenAL::setSoundMapping(int, float, float, float) { return true; }

bool OpenAL::freeSound(int soundID) {
  if (mContext == nullptr) return false;
  // Besides silencing the source, this proves the ID is known, so the lookup below cannot come up
  // empty.
  if (!stopSound(soundID)) return false;
  ALCalls& al = ALCalls::table();
  auto it = mSoundList.find(soundID);
  SoundSource& sound = *it->second;
  // The source goes before the buffer, as OpenAL refuses to delete a buffer that a source still
  // uses.
  al.alDeleteSources(1, &sound.source);
  auto cached = mBufferCache.find(sound.fileName);
  // With two sounds on one file, the first free takes the count from 2 to 1 and keeps the buffer;
  // the second takes it to 0 and deletes it.
  if (cached != mBufferCache.end() && --cached->second->refCount <= 0) {
    al.alDeleteBuffers(1, &cached->second->buffer);
    mBufferCache.erase(cached);
  }
  mSoundList.erase(it);
  mPropsList.erase(soundID);
  detachSound(soundID);
  return true;
}

// Can be called at any stage, even after an init that failed halfway, since each part is undone
// only if it exists. The order matters: sounds need the context, the context needs the device, and
// all of them need the library's code.
void OpenAL::shutdown() {
  ALCalls& al = ALCalls::table();
  if (mContext != nullptr) {
    if (mMusic != nullptr) {
      // The stream is ended under this back end's own context, whatever is current.
      al.alcMakeContextCurrent(mContext);
      stopMusic();
    }
    resetSoundSystem();
    al.alcMakeContextCurrent(nullptr);
    al.alcDestroyContext(mContext);
    mContext = nullptr;
  }
  if (mDevice != nullptr) {
    al.alcCloseDevice(mDevice);
    mDevice = nullptr;
  }
  if (mLibraryHandle != nullptr) {
    // The table points into the library, so it is emptied before the library is unloaded;
    // contextIsCurrent then finds a null pointer and answers false.
    al.clear();
    dlclose(mLibraryHandle);
    mLibraryHandle = nullptr;
  }
}

bool OpenAL::playSound(int soundID) {
  if (mContext == nullptr) return false;
  auto it = mSoundList.find(soundID);
  if (it == mSoundList.end()) {
    ErrorLog::printError("OpenAL::playSound(%d): Invalid sound ID, couldn't play sound.\n", soundID);
    return false;
  }
  // Pushes the stored properties first, so the sound starts with the right volume, place and
  // looping.
  updatePlayingChannelWithProperties(soundID);
  ALCalls::table().alSourcePlay(it->second->source);
  return true;
}

bool OpenAL::stopSound(int soundID) {
  if (mContext == nullptr) return false;
  auto it = mSoundList.find(soundID);
  if (it == mSoundList.end()) {
    ErrorLog::printError("OpenAL::stopSound(%d): Invalid sound ID, couldn't stop sound.\n", soundID);
    return false;
  }
  ALCalls::table().alSourceStop(it->second->source);
  return true;
}

// Lets the current pass play to its end. Only the source is changed: a record of a looping type
// turns looping on again at the next play or update.
bool OpenAL::stopSoundWhenDone(int soundID) {
  if (mContext == nullptr) return false;
  auto it = mSoundList.find(soundID);
  if (it == mSoundList.end()) {
    ErrorLog::printError("OpenAL::stopSoundWhenDone(%d): Invalid sound ID, couldn't stop sound.\n", soundID);
    return false;
  }
  ALCalls::table().alSourcei(it->second->source, AL_LOOPING, AL_FALSE);
  return true;
}

bool OpenAL::isSoundPlaying(int soundID) {
  if (mContext == nullptr) return false;
  auto it = mSoundList.find(soundID);
  if (it == mSoundList.end()) {
    ErrorLog::printError("OpenAL::isSoundPlaying(%d): Invalid sound ID, couldn't query sound.\n", soundID);
    return false;
  }
  ALint state = 0;
  ALCalls::table().alGetSourcei(it->second->source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

// Needs no context check of its own: sounds are loaded only with a context, and shutdown empties
// the list before it drops the context.
bool OpenAL::updatePlayingChannelWithProperties(int soundID) {
  auto it = mSoundList.find(soundID);
  if (it == mSoundList.end()) {
    ErrorLog::printError(
        "OpenAL::updatePlayingChannelWithProperties(%d): Invalid sound ID, couldn't update properties.\n", soundID);
    return false;
  }
  ALCalls& al = ALCalls::table();
  const ALuint source = it->second->source;
  const SoundProperties& properties = record(soundID);
  const uint32_t type = properties.getType();
  al.alSourcei(source, AL_LOOPING, SoundProperties::isLooping(type) ? AL_TRUE : AL_FALSE);
  al.alSourcef(source, AL_GAIN, properties.getVolume());
  math::Point position;
  // A 2D sound is panned by placing it beside the listener: a panning of -0.5 becomes x = -0.5, to
  // the left, and moves along with the listener.
  if (SoundProperties::isTwoD(type)) {
    al.alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    position.x = properties.getPanning();
    if (position.x != 0.0f) {
      std::printf("Panning for 2D sound set to %f\n", static_cast<double>(position.x));
      std::fflush(stdout);
    }
  } else {
    // A sound that played in 2D before it was placed in the world must not
    // stay relative to the listener.
    al.alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    if (const math::Point* fixed = properties.getPosition()) position = *fixed;
  }
  al.alSource3f(source, AL_POSITION, position.x, position.y, position.z);
  return true;
}

// Asks for the place of each followed object and moves its sound there at once, without waiting
// for an update. When the functor has no position for an object, the sound is stopped and
// detached.
bool OpenAL::setPositionFunctor(SoundPositionFunctor& functor) {
  if (mContext == nullptr) return false;
  for (auto it = mAttachList.begin(); it != mAttachList.end();) {
    const int soundID = it->first;
    const int objectID = it->second;
    // Step on before the entry may be erased below, which would make its iterator invalid.
    ++it;
    SoundProperties& properties = record(soundID);
    math::Point position;
    if (functor.getObjectPosition(objectID, position)) {
      properties.setPosition(position);
      auto sound = mSoundList.find(soundID);
      if (sound != mSoundList.end()) {
        ALCalls::table().alSource3f(sound->second->source, AL_POSITION, position.x, position.y, position.z);
      }
    } else {
      stopSound(soundID);
      mAttachList.erase(soundID);
      record(soundID).setHasPosition(false);
    }
  }
  return true;
}

void OpenAL::releaseContext() {
  if (mContext != nullptr) ALCalls::table().alcMakeContextCurrent(nullptr);
}

void OpenAL::activateContext() {
  if (mContext != nullptr) ALCalls::table().alcMakeContextCurrent(mContext);
}

// Frees all sounds, and with them the shared buffers, but leaves music, device and context alone.
// The listener goes back to a default position.
void OpenAL::resetSoundSystem() {
  if (mContext == nullptr) return;
  for (auto it = mSoundList.begin(); it != mSoundList.end();) {
    const int soundID = it->first;
    // freeSound erases this entry, so the iterator has to be past it first.
    ++it;
    freeSound(soundID);
  }
  mSoundList.clear();
  mPropsList.clear();
  updateListener(math::Position());
}

void OpenAL::updateListener(const math::Position& position) {
  if (mContext == nullptr) return;
  ALCalls& al = ALCalls::table();
  const math::Point& point = position.point();
  const ALfloat at[] = {point.x, point.y, point.z};
  al.alListenerfv(AL_POSITION, at);
  const math::Vector& forward = position.forward();
  const math::Vector& up = position.up();
  // OpenAL takes six numbers here: the direction looked in, then the up direction.
  const ALfloat orientation[] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
  al.alListenerfv(AL_ORIENTATION, orientation);
}

// The name must be in lower case, as loadSound stores it; 0 means no loaded sound uses the file.
int OpenAL::getBufferUsers(const std::string& lowerCaseName) const {
  auto it = mBufferCache.find(lowerCaseName);
  return it == mBufferCache.end() ? 0 : it->second->refCount;
}

// Music ---------------------------------------------------------------------

struct OpenAL::MusicFeed {
  // While the feed runs, only its thread uses the stream, and it does so without the mutex. The
  // mutex guards the flags below and the feed's work on the source and buffers.
  _SMPEG* stream = nullptr;
  ALuint source = 0;
  ALuint buffers[kMusicBuffers] = {};
  std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;  // asked to end
  bool finished = false;  // the feed loop is over; the stream is the back end's again
  bool orphaned = false;  // the back end went on without the feed: it ends the stream itself
  bool faulted = false;   // the decoder faulted: the stream is never touched again
};

namespace {

// Streams whose decoder faulted: their state is unknown, so they are kept,
// never deleted.
std::vector<_SMPEG*>& faultedStreams() {
  static std::vector<_SMPEG*> streams;
  return streams;
}

// Ends a stream the feed no longer uses.
void endStream(_SMPEG* stream, bool faulted) {
  // The lock is needed because a feed left behind may end its stream on its own thread while the
  // back end ends another.
  if (faulted) {
    static std::mutex kept;
    std::lock_guard<std::mutex> lock(kept);
    faultedStreams().push_back(stream);
    return;
  }
  SMPEG_stop(stream);
  SMPEG_delete(stream);
}

}  // namespace

// Replaces any music already playing, even if the new file then fails. Each failure after the
// source is made must give back what exists so far, since mMusic is set only at the end.
bool OpenAL::playMusic(const char* fileName, bool loop) {
  if (!contextIsCurrent()) return false;
  stopMusic();
  const std::string path = std::string(vesk_getdatadir()) + "/" + (fileName ? fileName : "");
  if (path.size() > kMaxPath) return false;
  // A file that cannot be opened is left to the decoder, which says why.
  std::string reason;
  if (!MpegAudioCheck::checkFile(path, reason) && reason != MpegAudioCheck::kCannotOpen) {
    ErrorLog::printError("CORRUPTED ASSET?: OpenAL::playMusic(%s): the file %s\n", path.c_str(), reason.c_str());
    return false;
  }
  ALCalls& al = ALCalls::table();
  auto feed = std::make_shared<MusicFeed>();
  al.alGetError();
  al.alGenSources(1, &feed->source);
  if (!madeIt(al)) return false;
  al.alGenBuffers(kMusicBuffers, feed->buffers);
  if (!madeIt(al)) {
    al.alDeleteSources(1, &feed->source);
    return false;
  }
  DecoderFaultGuard::install();
  SMPEG_Info info;
  // The last argument, 0, keeps the decoder from opening an audio device itself; the feed draws
  // the samples with SMPEG_playAudio instead.
  feed->stream = SMPEG_new(path.c_str(), &info, 0);
  if (feed->stream == nullptr) {
    al.alDeleteSources(1, &feed->source);
    al.alDeleteBuffers(kMusicBuffers, feed->buffers);
    return false;
  }
  if (const char* error = SMPEG_error(feed->stream)) {
    ErrorLog::printError("OpenAL::playMusic(%s): %s\n", path.c_str(), error);
    al.alDeleteSources(1, &feed->source);
    al.alDeleteBuffers(kMusicBuffers, feed->buffers);
    SMPEG_delete(feed->stream);
    return false;
  }
  SDL_AudioSpec wanted;
  SMPEG_wantedSpec(feed->stream, &wanted);
  // The decoder is told to deliver the rate, sample format and channels in which the feed fills
  // its buffers, whatever the file holds.
  wanted.freq = kMusicRate;
  wanted.format = AUDIO_S16LSB;
  wanted.channels = kMusicChannels;
  SMPEG_actualSpec(feed->stream, &wanted);
  SMPEG_enableaudio(feed->stream, 1);
  SMPEG_loop(feed->stream, loop ? 1 : 0);
  SMPEG_play(feed->stream);
  mMusic = feed;
  // The thread gets its own share of the feed, so the feed outlives the back end's share if
  // stopMusic has to go on without it.
  mMusicThread = std::thread(&OpenAL::runMusicFeed, feed);
  return true;
}

// True also when no music plays. Waits a limited time for the feed to finish; whichever side is
// last to need the stream ends it, so it is ended once.
bool OpenAL::stopMusic() {
  if (!contextIsCurrent()) return false;
  if (mMusic == nullptr) return true;
  ALCalls& al = ALCalls::table();
  std::shared_ptr<MusicFeed> feed = std::move(mMusic);
  mMusic = nullptr;
  std::unique_lock<std::mutex> lock(feed->mutex);
  feed->stopping = true;
  feed->wake.notify_all();
  // The feed answers within a period unless the decoder holds it; the lock
  // is free only while it waits or decodes, so the source is never in use
  // when it is deleted here.
  const bool back = feed->wake.wait_for(lock, std::chrono::milliseconds(kMusicStopLimitMs),
                                        [&feed] { return feed->finished; });
  al.alSourceStop(feed->source);
  al.alDeleteSources(1, &feed->source);
  al.alDeleteBuffers(kMusicBuffers, feed->buffers);
  if (!back) {
    // Set under the same lock as the timed-out check of finished, so the feed cannot finish in
    // between: it either finished in time or will see this flag.
    feed->orphaned = true;
    lock.unlock();
    mMusicThread.detach();
    ErrorLog::printError("OpenAL::stopMusic(): the music decoder did not come back in %d ms; it ends on its own\n",
                         kMusicStopLimitMs);
    return true;
  }
  lock.unlock();
  mMusicThread.join();
  if (feed->faulted) ErrorLog::printError("CORRUPTED ASSET?: OpenAL::stopMusic(): the music decoder failed on its file\n");
  endStream(feed->stream, feed->faulted);
  return true;
}

// Keeps the source's queue filled until stopMusic asks it to end. Running out of music does not
// end the loop, so the source stays in place until then.
void OpenAL::runMusicFeed(std::shared_ptr<MusicFeed> feed) {
  ALCalls& al = ALCalls::table();
  std::vector<int16_t> chunk(kMusicChunkSamples);
  std::vector<ALuint> idle(feed->buffers, feed->buffers + kMusicBuffers);
  const int frameSamples = kMusicChannels;
  bool ended = false;
  // Starts at the current time, so a file that yields nothing from the outset also runs into the
  // silence limit.
  auto lastSamples = std::chrono::steady_clock::now();
  std::unique_lock<std::mutex> lock(feed->mutex);
  while (!feed->stopping) {
    ALint processed = 0;
    al.alGetSourcei(feed->source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
      ALuint buffer = 0;
      al.alSourceUnqueueBuffers(feed->source, 1, &buffer);
      idle.push_back(buffer);
    }
    while (!ended && !idle.empty()) {
      // The decoder may take its time: the back end is free meanwhile.
      lock.unlock();
      std::fill(chunk.begin(), chunk.end(), int16_t{0});
      int bytes = 0;
      bool playing = false;
      const bool decoded = DecoderFaultGuard::run([&] {
        bytes = SMPEG_playAudio(feed->stream, reinterpret_cast<Uint8*>(chunk.data()), kMusicChunkSamples * 2);
        playing = SMPEG_status(feed->stream) == SMPEG_PLAYING;
      });
      // Rounds down to whole frames: with two channels, 4099 bytes are 2049 samples, of which 2048
      // are used.
      const int got = bytes / 2 / frameSamples * frameSamples;
      lock.lock();
      if (!decoded) {
        feed->faulted = true;
        ended = true;
        break;
      }
      // Must come before any OpenAL call: stopMusic may have deleted the source and buffers while
      // the lock was free.
      if (feed->stopping) break;
      const auto now = std::chrono::steady_clock::now();
      if (got <= 0) {
        // Nothing decoded: the decoder is still starting, the stream is
        // over, or the file yields nothing at all.
        ended = !playing || now - lastSamples > std::chrono::milliseconds(kMusicSilenceLimitMs);
        break;
      }
      lastSamples = now;
      const ALuint buffer = idle.back();
      al.alBufferData(buffer, AL_FORMAT_STEREO16, chunk.data(), got * 2, kMusicRate);
      al.alSourceQueueBuffers(feed->source, 1, &buffer);
      idle.pop_back();
    }
    if (feed->stopping) break;
    ALint state = 0;
    ALint queued = 0;
    al.alGetSourcei(feed->source, AL_SOURCE_STATE, &state);
    al.alGetSourcei(feed->source, AL_BUFFERS_QUEUED, &queued);
    // Starts the source the first time, and again if it stopped because decoding fell behind.
    if (state != AL_PLAYING && queued > 0) al.alSourcePlay(feed->source);
    // Gives up the lock while waiting, so stopMusic can get in, and its notify cuts the wait
    // short.
    feed->wake.wait_for(lock, kMusicFeedPeriod, [&feed] { return feed->stopping; });
  }
  feed->finished = true;
  feed->wake.notify_all();
  // Otherwise stopMusic is waiting for this thread and ends the stream after joining it.
  if (!feed->orphaned) return;
  lock.unlock();
  endStream(feed->stream, feed->faulted);
}

// The music players' way in ---------------------------------------------------

bool OpenAL::startMusic(const char* fileName, bool loop) {
  OpenAL* backEnd = current();
  if (backEnd == nullptr || !contextIsCurrent()) return false;
  return backEnd->playMusic(fileName, loop);
}

bool OpenAL::endMusic() {
  OpenAL* backEnd = current();
  if (backEnd == nullptr || !contextIsCurrent()) return false;
  return backEnd->stopMusic();
}

// Answers 0 when there is no back end or current context, unlike getMusicGain, which answers 1
// when it has no music to ask.
float OpenAL::getMasterGain() {
  if (current() == nullptr || !contextIsCurrent()) return 0.0f;
  ALfloat gain = 0.0f;
  ALCalls::table().alGetListenerf(AL_GAIN, &gain);
  return gain;
}

void OpenAL::setMasterGain(float gain) {
  if (current() == nullptr || !contextIsCurrent()) return;
  ALCalls::table().alListenerf(AL_GAIN, gain);
}

float OpenAL::getMusicGain() {
  OpenAL* backEnd = current();
  if (backEnd == nullptr || !contextIsCurrent() || backEnd->mMusic == nullptr) return 1.0f;
  ALfloat gain = 1.0f;
  ALCalls::table().alGetSourcef(backEnd->mMusic->source, AL_GAIN, &gain);
  return gain;
}

// Applies to the current track only: playMusic makes a new source, which starts at OpenAL's
// default gain of 1, so the gain has to be set again after each start.
void OpenAL::setMusicGain(float gain) {
  OpenAL* backEnd = current();
  if (backEnd == nullptr || !contextIsCurrent() || backEnd->mMusic == nullptr) return;
  ALCalls::table().alSourcef(backEnd->mMusic->source, AL_GAIN, gain);
}
