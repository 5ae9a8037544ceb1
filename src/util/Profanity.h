#ifndef QV_UTIL_PROFANITY_H
#define QV_UTIL_PROFANITY_H

#include "util/Singleton.h"

#include <string>
#include <vector>

// Masks offensive words in text that scripts put on the screen. A listed
// word is found in any letter case, spelled with look-alike characters
// ("$h1t"), or broken up by other characters ("s h-i t"), and is replaced by
// one of ten harmless words such as "<bleep>". The setting
// "user/rodevedod/world/profanitytest" at 0 switches the filter off.
class Profanity : public Singleton<Profanity> {
public:
  // Where a word was found: position -1 and length 0 for none.
  struct Match {
    std::string text;
    int position = -1;
    int length = 0;
    bool found() const { return position >= 0; }
  };

  static constexpr int kReplacementCount = 10;

  Profanity();

  // The first listed word (in list order) that occurs in the text, exactly.
  Match findWord(const std::string& text) const;
  // A match in the text through its lower-case, look-alike and letters-only
  // forms, in that order.
  Match findWordNoCase(const std::string& text) const;
  bool containsProfanity(const std::string& text) const;
  // The text with every match replaced by a randomly chosen harmless word.
  std::string filter(const std::string& text) const;

  const std::vector<std::string>& getWords() const { return mWords; }
  static const char* getReplacement(int index);

private:
  std::vector<std::string> mWords;
  std::string mLookAlikes;
  std::string mLetters;
};

#endif
