#include "sound/SoundFX.h"

#include "event/EventDispatcher.h"

SoundFX::SoundFX(const std::string& soundMapName) : mMapName(soundMapName) {
  EventDispatcher::addHandler(this, EventDispatcher::kPrioritySound);
}

SoundFX::~SoundFX() { EventDispatcher::removeHandler(this); }

bool SoundFX::handleEvent(Event&) { return false; }
