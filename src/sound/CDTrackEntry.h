#ifndef QV_SOUND_CDTRACKENTRY_H
#define QV_SOUND_CDTRACKENTRY_H

#include <string>

// One entry of a category's track list, written "track,weight".
class CDTrackEntry {
public:
  // Parses the text; an entry that is not two numbers apart, or whose weight
  // is below 0, is logged and reads as not valid.
  explicit CDTrackEntry(const std::string& text);

  bool isValid() const { return mValid; }

  int track = 0;
  int weight = 0;

private:
  bool mValid = false;
};

#endif
