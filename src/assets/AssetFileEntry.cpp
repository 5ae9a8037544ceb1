/*
 * Compares entries by timestamp, spells the timestamp as local time and passes untyped reads on to
 * the derived class.
 */
#include "assets/AssetFileEntry.h"

#include "util/StringUtil.h"

int AssetFileEntry::read(void* buffer, int size, int count) { return read(static_cast<char*>(buffer), size, count); }

bool AssetFileEntry::isNewerThan(const AssetFileEntry& other) const { return mTimestamp > other.mTimestamp; }

std::string AssetFileEntry::getTimestampText() const {
  struct tm local;
  char text[64];
  // Both calls report failure by a null pointer, which becomes an empty text.
  if (localtime_r(&mTimestamp, &local) == nullptr || asctime_r(&local, text) == nullptr) return std::string();
  std::string result = text;
  trimString(result);
  return result;
}
