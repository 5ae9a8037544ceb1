#include "util/Profanity.h"

#include "util/ErrorLog.h"
#include "util/RegistryMap.h"

#include <cctype>
#include <cstdlib>

namespace {

const char kSwitchKey[] = "user/rodevedod/world/profanitytest";

// The stored table, scrambled: the words are read down the first seven texts
// (word k is the k-th character of each text in turn, up to a blank or the
// end of a text); the last two are the look-alike characters and the letters
// they stand for.
constexpr int kWordTexts = 7;
const char* const kStoredTable[] = {
    "fscbbawtbp", "uhuiasawoi", "cintssnals", "kttcthktls", "   haoe o ", "    rlr c ", "    de  k ",
    "@4310!$5+7|", "aaeioissttl",
};

const char* const kReplacements[Profanity::kReplacementCount] = {
    "<ahem>", "<bleep>", "<burp>", "<cough>", "<darn>", "<drat>", "<oops>", "<zounds>", "<censored>", "<!@#$>",
};
// What a text becomes when its matches do not run out (only a word list that
// breaks its own rules can get there).
const char kWholeTextReplacement[] = "<censored>";

std::string lowerCopy(const std::string& text) {
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

const char* Profanity::getReplacement(int index) {
  return index >= 0 && index < kReplacementCount ? kReplacements[index] : kReplacements[0];
}

Profanity::Profanity() {
  const std::string first = kStoredTable[0];
  for (size_t k = 0; k < first.size(); ++k) {
    std::string word;
    for (int t = 0; t < kWordTexts; ++t) {
      const std::string column = kStoredTable[t];
      if (k >= column.size() || column[k] == ' ') break;
      word += column[k];
    }
    mWords.push_back(word);
  }
  mLookAlikes = kStoredTable[kWordTexts];
  mLetters = kStoredTable[kWordTexts + 1];
}

Profanity::Match Profanity::findWord(const std::string& text) const {
  Match match;
  match.text = text;
  for (const std::string& word : mWords) {
    if (word.empty()) continue;  // an empty word would match everywhere
    const size_t at = text.find(word);
    if (at != std::string::npos) {
      match.position = static_cast<int>(at);
      match.length = static_cast<int>(word.size());
      return match;
    }
  }
  return match;
}

Profanity::Match Profanity::findWordNoCase(const std::string& text) const {
  Match none;
  none.text = text;
  std::string copy = lowerCopy(text);
  Match match = findWord(copy);
  if (match.found()) {
    match.text = text;
    return match;
  }

  for (char& c : copy) {
    const size_t at = mLookAlikes.find(c);
    if (c != '\0' && at != std::string::npos && at < mLetters.size()) c = mLetters[at];
  }
  match = findWord(copy);
  if (match.found()) {
    match.text = text;
    return match;
  }

  std::string letters;
  std::vector<int> positions;
  for (size_t i = 0; i < copy.size(); ++i) {
    if (std::isalpha(static_cast<unsigned char>(copy[i]))) {
      letters += copy[i];
      positions.push_back(static_cast<int>(i));
    }
  }
  match = findWord(letters);
  if (!match.found()) return none;
  const int from = positions[match.position];
  const int to = positions[match.position + match.length - 1];
  match.text = text;
  match.position = from;
  match.length = to - from + 1;
  return match;
}

bool Profanity::containsProfanity(const std::string& text) const { return findWordNoCase(text).found(); }

std::string Profanity::filter(const std::string& text) const {
  std::string copy = text;
  util::RegEntry& setting = util::RegistryMap::lookup(kSwitchKey);
  if (setting.exists() && setting.getFloat() == 0) return copy;

  // Every match holds at least one character of the text as given, so a text
  // needs no more replacements than it has characters; the bound only keeps
  // a broken word list from filtering forever.
  const size_t maxReplacements = text.size();
  for (size_t replaced = 0;; ++replaced) {
    const Match match = findWordNoCase(copy);
    if (!match.found()) return copy;
    if (replaced == maxReplacements) {
      ErrorLog::printError("Profanity::filter: the matches do not run out; the whole text is masked\n");
      return kWholeTextReplacement;
    }
    copy.replace(static_cast<size_t>(match.position), static_cast<size_t>(match.length),
                 kReplacements[std::rand() % kReplacementCount]);
  }
}
