/*
 * Turns a text map into sound actions keyed by event type and carries them out as events arrive.
 * Each line is split into tokens and becomes zero or more entries of the event map;
 * playEventSounds later looks up the entries of the event's type. The map is filled before the
 * handler registers, so the first event already finds its sounds. The order of lines matters,
 * because a stop line copies the sound IDs of play lines read before it.
 */
#include "sound/SoundFX.h"

#include "assets/PackedFile.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "sound/SoundInterface.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const char* const kSeparators = "=, \n\r\t";
const char* const kNopName = "Nop";

// The event type code of a name, or -1 when no type has it.
int eventTypeCode(const std::string& name) {
  // Code 0 is the answer for an unknown name as well as the code of "Nop", so the name itself has
  // to decide.
  const int code = eventTypeFromName(name);
  if (code == 0 && name != kNopName) return -1;
  return code;
}

// The volume of a line: a percentage given as the fourth of exactly four
// tokens, read from its leading digits; 1.0 otherwise.
float lineVolume(const std::vector<std::string>& tokens) {
  // A fourth token of "50" gives 0.5 and one without leading digits gives 0. With five tokens the
  // volume is 1.0 whatever they say.
  if (tokens.size() != 4) return 1.0f;
  return static_cast<float>(std::atoi(tokens[3].c_str())) * 0.01f;
}

}  // namespace

SoundFX::SoundFX(const std::string& mapFile) {
  mEventMap.clear();
  reloadEventMap(mapFile);
  EventDispatcher::addHandler(this, EventDispatcher::kPrioritySound);
  mPlayedOnce = false;
}

SoundFX::~SoundFX() { EventDispatcher::removeHandler(this); }

void SoundFX::reloadEventMap(const std::string& mapFile) {
  mEventMap.clear();
  PackedFile file;
  file.open(mapFile);
  if (file.eof()) {
    // A missing map is reported; the game goes on without its sounds.
    ErrorLog::printError("SoundFX::reloadEventMap failure: %s Not a valid file name.\n", mapFile.c_str());
    return;
  }
  char buffer[kLineBuffer];
  while (file.getline(buffer, kLineBuffer) != -1) {
    const std::string line = buffer;
    // The last line of a file may lack its newline, so a missing newline means a cut-off line only
    // while the file has more to read.
    const bool complete = !line.empty() && line.back() == '\n';
    if (!complete && !file.eof()) {
      // Longer than the buffer: the rest of the line is read and dropped, so
      // that it is not taken for a line of its own.
      while (file.getline(buffer, kLineBuffer) != -1) {
        const size_t length = std::strlen(buffer);
        // Stops at the piece that ends the long line, so the outer loop goes on with a fresh line.
        if (length > 0 && buffer[length - 1] == '\n') break;
      }
      ErrorLog::printError("SoundFX::reloadEventMap has bogus line:\n   '%s'\n", line.c_str());
      continue;
    }
    readLine(line);
  }
  file.close();
}

void SoundFX::readLine(const std::string& line) {
  std::vector<std::string> tokens;
  tokenize(line, kSeparators, tokens);
  // Blank lines and lines whose first token starts with a single quote are skipped without a
  // message.
  if (tokens.empty() || tokens[0][0] == '\'') return;
  if (tokens.size() < 2) {
    ErrorLog::printError("SoundFX::reloadEventMap has bogus line:\n   '%s'\n", line.c_str());
    return;
  }
  const int type = eventTypeCode(tokens[0]);
  if (type < 0) {
    ErrorLog::printError("SoundFX::reloadEventMap doesn't know about event '%s'\n", tokens[0].c_str());
    return;
  }
  const std::string& command = tokens[1];
  if (command == "none") {
    mEventMap.emplace(type, SoundAction{0, NONE});
  } else if (command == "stop") {
    if (tokens.size() < 3) {
      ErrorLog::printError("SoundFX::reloadEventMap stop command requires an event name.\n");
      return;
    }
    // May be -1; the lookup then finds nothing, because entries are stored only under types of 0
    // or more.
    const int target = eventTypeCode(tokens[2]);
    auto range = mEventMap.equal_range(target);
    if (target < 0 || range.first == range.second) {
      ErrorLog::printError("SoundFX::reloadEventMap didn't find Event '%s' to stop\n", tokens[2].c_str());
      return;
    }
    // The IDs are collected before anything is added: when a line stops its own event type, the
    // new entries would land inside the range being walked.
    std::vector<int> stopped;
    for (auto it = range.first; it != range.second; ++it) {
      // Covers "play" and "loop", which are both stored as PLAY; a "play1" sound is not picked up.
      // If none qualifies, the line adds nothing and logs nothing.
      if (it->second.command == PLAY) stopped.push_back(it->second.soundID);
    }
    for (int soundID : stopped) mEventMap.emplace(type, SoundAction{soundID, STOP});
  } else if (command == "play" || command == "play1" || command == "loop") {
    if (tokens.size() < 3) {
      ErrorLog::printError("SoundFX::reloadEventMap play and loop require a filename\n");
      return;
    }
    SoundInterface* sound = SoundInterface::getInstance();
    const int soundID = sound->loadSound(tokens[2].c_str());
    if (soundID == 0) {
      ErrorLog::printError("SoundFX::reloadEventMap couldn't find sound '%s'\n", tokens[2].c_str());
      return;
    }
    mEventMap.emplace(type, SoundAction{soundID, command == "play1" ? PLAY_ONCE : PLAY});
    // The record comes back by value, so the changes count only once setProperties stores them. A
    // loop differs from a play only by the type set here, not by its command.
    SoundProperties properties = sound->getProperties(soundID);
    properties.setVolume(lineVolume(tokens));
    if (command == "loop") properties.setType(LOOP_2D);
    sound->setProperties(soundID, properties);
  } else {
    ErrorLog::printError("SoundFX::reloadEventMap bad command '%s'\n", command.c_str());
  }
}

bool SoundFX::handleEvent(Event& event) {
  // A left or right mouse press re-arms the play-once sounds, before the press's own actions run.
  if (event.type == EvMouseDownLeftNotify || event.type == EvMouseDownRightNotify) mPlayedOnce = false;
  playEventSounds(event.type);
  return false;
}

void SoundFX::playEventSounds(int eventType) {
  if (ErrorLog::isEnabled('w')) ErrorLog::printWarning("Event:%s\n", eventTypeName(eventType));
  SoundInterface* sound = SoundInterface::getInstance();
  auto range = mEventMap.equal_range(eventType);
  for (auto it = range.first; it != range.second; ++it) {
    const SoundAction& action = it->second;
    switch (action.command) {
      case NONE:
        break;
      case PLAY:
        sound->playSound(action.soundID);
        break;
      case PLAY_ONCE:
        // One flag serves all play-once actions: after one has played, the others stay silent too
        // until the next mouse press, even those of the same event.
        if (!mPlayedOnce) {
          sound->playSound(action.soundID);
          mPlayedOnce = true;
        }
        break;
      case STOP:
        sound->stopSound(action.soundID);
        break;
    }
  }
}
