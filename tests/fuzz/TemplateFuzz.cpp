// Template sources: compiled and run through the embedding interface as the
// game runs its code templates, over a small bound list. A source that may
// loop (LOOP, WHILE, FOR, GOTO) or writes list files (WRITELIST) is not run;
// FuzzSupport.h lists why, with every other outcome a target forgives.

#include "FuzzSupport.h"

#include "template/Kintrovash.h"
#include "template/Lexer.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>

namespace {

bool isWordCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// True when the text holds the word (in any letter case) as a whole word.
bool mentionsWord(const std::string& lowerText, const std::string& word) {
  for (size_t at = lowerText.find(word); at != std::string::npos; at = lowerText.find(word, at + 1)) {
    const bool startsWord = at == 0 || !isWordCharacter(lowerText[at - 1]);
    const size_t end = at + word.size();
    const bool endsWord = end == lowerText.size() || !isWordCharacter(lowerText[end]);
    if (startsWord && endsWord) return true;
  }
  return false;
}

bool runnable(const std::string& text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* word : {"loop", "while", "for", "goto", "writelist"}) {
    if (mentionsWord(lower, word)) return false;
  }
  return true;
}

}  // namespace

// Allocations beyond what a template of the game needs fail, as they would
// when memory runs out, instead of growing the process past the fuzzer's
// limit.
extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1:max_allocation_size_mb=64";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::setUpProcess();
  const std::string text = qvfuzz::textOf(data, size);
  if (!runnable(text)) return 0;
  qvfuzz::writeScratchFile("data/text/fuzz.mac", data, size);
  kint::resetLexerSettings();
  Kintrovash language;
  Kintrovash::List parts;
  parts.addInt("wheel", 4);
  parts.addString("name", "Buggy");
  Kintrovash::List args;
  args.addString("class", "Vehicle");
  args.addList("parts", parts);
  args.addInt(7);
  std::ostringstream out;
  std::ostringstream err;
  language.runTemplate("text/fuzz.mac", args, out, err);
  if (err.str().empty()) qvfuzz::reachedReader();
  return 0;
}
