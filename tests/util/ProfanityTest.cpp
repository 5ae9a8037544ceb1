/*
 * Checks a filter that finds listed words in a text, either exactly or through changed case,
 * look-alike characters and breaks between letters, and puts replacement texts in their place. The
 * tests accept any of the replacements instead of naming the one expected. A stored setting can
 * switch the filtering off.
 */
#include "support/ConfigScope.h"
#include "util/Profanity.h"
#include "util/RegistryMap.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The whole text has to equal one replacement, so remains of the matched word around it give
// false.
bool isReplacement(const std::string& text) {
  for (int i = 0; i < Profanity::kReplacementCount; ++i) {
    if (text == Profanity::getReplacement(i)) return true;
  }
  return false;
}

void setSwitch(const char* value) { util::RegistryMap::lookup("user/rodevedod/world/profanitytest").setString(value); }

}  // namespace

TEST(Profanity, TheStoredTableGivesTheWordList) {
  EXPECT_EQ(Profanity().getWords(), (std::vector<std::string>{"fuck", "shit", "cunt", "bitch", "bastard", "asshole",
                                                              "wanker", "twat", "bollock", "piss"}));
}

TEST(Profanity, TheFirstListedWordWins) {
  Profanity filter;
  const Profanity::Match match = filter.findWord("shit and fuck");
  // The order of the word list decides, not the place in the text: another listed word starts at
  // 0, but the first one in the list stands at 9.
  EXPECT_EQ(match.position, 9);
  EXPECT_EQ(match.length, 4);
  EXPECT_EQ(match.text, "shit and fuck");
  EXPECT_FALSE(filter.findWord("FUCK").found());  // exact
  EXPECT_EQ(filter.findWord("").position, -1);
}

TEST(Profanity, CaseLookAlikesAndBreaksAreSeenThrough) {
  Profanity filter;
  // Position and length count characters of the text as given, breaks included: six letters with
  // five dashes between them make 11. The closing mark is not part of the match.
  struct Case {
    const char* text;
    int position;
    int length;
  } cases[] = {
      {"what the FUCK", 9, 4},
      {"a $h1t day", 2, 4},
      {"you b!7ch", 4, 5},
      {"a bi tch here", 2, 6},   // the blank goes with the word
      {"W-A-N-K-E-R!", 0, 11},
      {"", -1, 0},
      {"Drive to the red flag and wait there.", -1, 0},
  };
  for (const Case& c : cases) {
    const Profanity::Match match = filter.findWordNoCase(c.text);
    EXPECT_EQ(match.position, c.position) << c.text;
    EXPECT_EQ(match.length, c.length) << c.text;
    EXPECT_EQ(match.text, c.text);
  }
  EXPECT_FALSE(filter.containsProfanity(""));
  EXPECT_TRUE(filter.containsProfanity("P I S S"));
}

TEST(Profanity, FilterReplacesEveryMatch) {
  qvtest::ConfigScope config;
  std::srand(7);
  Profanity filter;
  const std::string clean = "Drive to the red flag and wait there.";
  EXPECT_EQ(filter.filter(clean), clean);

  std::string text = filter.filter("Shit and a bi tch.");
  ASSERT_EQ(text.back(), '.');
  const size_t gap = text.find(" and a ");
  ASSERT_NE(gap, std::string::npos) << text;
  EXPECT_TRUE(isReplacement(text.substr(0, gap))) << text;
  // Skips the 7 characters of the middle part, and 8 in the length also leaves out the final full
  // stop.
  EXPECT_TRUE(isReplacement(text.substr(gap + 7, text.size() - gap - 8))) << text;
  EXPECT_FALSE(filter.containsProfanity(text));
}

TEST(Profanity, TheSettingSwitchesTheFilterOff) {
  qvtest::ConfigScope config;
  Profanity filter;
  for (const char* off : {"0", "0.000", "no"}) {  // a text that is not a number reads 0
    // The filter already exists when the setting changes, so filter has to read it at each call
    // and not once at construction.
    setSwitch(off);
    EXPECT_EQ(filter.filter("fuck"), "fuck") << off;
  }
  setSwitch("1");
  EXPECT_TRUE(isReplacement(filter.filter("fuck")));
}

// Replacement texts never form a listed word, alone or side by side, so
// every match holds a character of the text as given and filtering ends.
TEST(Profanity, ReplacementsNeverFormAWord) {
  Profanity filter;
  for (int a = 0; a < Profanity::kReplacementCount; ++a) {
    for (int b = 0; b < Profanity::kReplacementCount; ++b) {
      for (int c = 0; c < Profanity::kReplacementCount; ++c) {
        // The first two touch and the third follows a blank, because the search looks through
        // breaks and a word could form across either join.
        const std::string joined = std::string(Profanity::getReplacement(a)) + Profanity::getReplacement(b) +
                                   " " + Profanity::getReplacement(c);
        EXPECT_FALSE(filter.containsProfanity(joined)) << joined;
      }
    }
  }
}
