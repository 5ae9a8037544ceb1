// The clipboard without a window system: the text stays inside the game.

#include "gui/Clipboard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

TEST(ClipboardDeathTest, BeforeAnyCopyAPasteGivesNothing) {
  // The platform's text is the process's own: the check needs a fresh one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const std::string pasted = Clipboard::getInstance().get();
        std::fprintf(stderr, "pasted [%s]\n", pasted.c_str());
        std::exit(pasted.empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "pasted \\[\\]");
}

TEST(Clipboard, WithoutTheWindowSystemTheLastCopyIsPasted) {
  Clipboard& clipboard = Clipboard::getInstance();
  EXPECT_EQ(&Clipboard::getInstance(), &clipboard);
  clipboard.put("");
  EXPECT_EQ(clipboard.get(), "");
  clipboard.put("copied text");
  EXPECT_EQ(clipboard.get(), "copied text");
  EXPECT_EQ(clipboard.get(), "copied text");
}

TEST(Clipboard, ATextEndsAtItsFirstNul) {
  Clipboard& clipboard = Clipboard::getInstance();
  clipboard.put(std::string("before\0after", 12));
  const std::string& pasted = clipboard.get();
  EXPECT_EQ(pasted, "before");
  EXPECT_EQ(pasted.size(), 6u);
}
