/*
 * Plays CD tracks through SDL and holds the process's single player. init opens the drive and,
 * unless a setting forbids it, a mixer control; playTrack then needs a drive that reports a disc.
 * A looping track is remembered by number, and update polls the drive and restarts that track once
 * it has stopped.
 */
#include "sound/CDAudio.h"

#include "sound/MP3Audio.h"
#include "util/RegistryMap.h"

#include <SDL.h>

namespace {

constexpr const char* kNoMixerKey = "user/audio/noMixer";

CDAudio* sPlayer = nullptr;

}  // namespace

CDAudio* CDAudio::getInstance() {
  // Never deleted: the player outlives every other object of the process.
  if (sPlayer == nullptr) sPlayer = new MP3Audio;
  return sPlayer;
}

// The replaced player is handed back undeleted, so the caller decides what becomes of it. After a
// null player, the next getInstance makes a new MP3Audio.
CDAudio* CDAudio::replaceInstance(CDAudio* player) {
  CDAudio* previous = sPlayer;
  sPlayer = player;
  return previous;
}

CDAudio::CDAudio() = default;

CDAudio::~CDAudio() {
  if (mCd != nullptr) SDL_CDClose(mCd);
}

bool CDAudio::init(int drive) {
  // shutdown must come before reset, which sets mCd to null without closing it; the open drive
  // would otherwise be lost.
  shutdown();
  reset();
  if (SDL_Init(SDL_INIT_CDROM) < 0) return false;
  if (SDL_CDNumDrives() > 0) {
    mCd = SDL_CDOpen(drive);
    mInitialized = mCd != nullptr;
  }
  if (mInitialized && util::RegistryMap::lookup(kNoMixerKey).getFloat() == 0.0f) {
    mMixer = std::make_unique<MixerVolume>(kCDMixer);
  }
  return isInitialized();
}

bool CDAudio::shutdown() {
  stop();
  if (mInitialized) {
    if (mCd != nullptr) SDL_CDClose(mCd);
    mCd = nullptr;
    mInitialized = false;
  }
  mMixer.reset();
  return true;
}

bool CDAudio::playTrack(int track, bool loop) {
  stop();
  // A status above 0: a disc is in and the drive works.
  if (mInitialized && mCd != nullptr && SDL_CDStatus(mCd) > 0) {
    // SDL counts tracks from 0, so on a disc of 12 a request for 15 plays 11, the last one.
    if (track >= mCd->numtracks) track = mCd->numtracks - 1;
    if (SDL_CDPlayTracks(mCd, track, 0, 1, 0) == 0) {
      if (loop) mCurrentTrack = track;
      mPlaying = true;
    }
  }
  return mPlaying;
}

bool CDAudio::stop() {
  if (mInitialized && mPlaying) {
    if (mCd != nullptr) SDL_CDStop(mCd);
    mPlaying = false;
    // Without this, update would see the stopped drive and start the looping track again.
    mCurrentTrack = -1;
  }
  return true;
}

bool CDAudio::pause() { return mInitialized && mPlaying && mCd != nullptr && SDL_CDPause(mCd) == 0; }

bool CDAudio::resume() { return mInitialized && mPlaying && mCd != nullptr && SDL_CDResume(mCd) == 0; }

bool CDAudio::update() {
  if (mCurrentTrack < 0 || mCd == nullptr || SDL_CDStatus(mCd) != CD_STOPPED) return true;
  // playTrack calls stop, which clears mCurrentTrack; the number survives because it is passed by
  // value.
  return playTrack(mCurrentTrack, true);
}

void CDAudio::setVolume(float percent) {
  if (mInitialized && mMixer) mMixer->setVolume(percent);
}

float CDAudio::getVolume() const { return mInitialized && mMixer ? mMixer->getVolume() : 0.0f; }

void CDAudio::reset() {
  mInitialized = false;
  mPlaying = false;
  mCd = nullptr;
  mCurrentTrack = -1;
  mMixer.reset();
}
