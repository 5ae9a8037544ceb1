#ifndef QV_SOUND_SOUNDFX_H
#define QV_SOUND_SOUNDFX_H

#include "event/EventHandler.h"

#include <map>
#include <string>

// Gives events a sound. The sound event map binds event types to sound
// actions (play, play once, stop); its sounds are loaded when the map is
// read. The handler is offered every event first and never takes one.
class SoundFX : public event::EventHandler {
public:
  enum Command { NONE = 0, PLAY = 1, PLAY_ONCE = 2, STOP = 3 };
  struct SoundAction {
    int soundID = 0;
    Command command = NONE;
  };
  // Lines of the map are read into a buffer of this size; a longer line is
  // a bogus line.
  static constexpr int kLineBuffer = 128;

  // Reads the map and registers with the event dispatcher, first in line.
  explicit SoundFX(const std::string& mapFile);
  ~SoundFX() override;
  SoundFX(const SoundFX&) = delete;
  SoundFX& operator=(const SoundFX&) = delete;

  // Reads the map anew; sounds of an earlier reading stay loaded.
  void reloadEventMap(const std::string& mapFile);
  // Carries out the event's sound actions; always false.
  bool handleEvent(Event& event) override;
  void playEventSounds(int eventType);

  // The actions by event type, each type's in the order of the map.
  const std::multimap<int, SoundAction>& getEventMap() const { return mEventMap; }

private:
  void readLine(const std::string& line);

  std::multimap<int, SoundAction> mEventMap;
  bool mPlayedOnce = false;
};

#endif
