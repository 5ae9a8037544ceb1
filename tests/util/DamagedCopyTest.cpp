#include "support/FileFaults.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"
#include "util/linux/vesk_keepcopy.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

// The copy is the file byte for byte, an older copy replaced whole; where
// no copy can be made the answer is empty, the log says why, and nothing
// half-written is left beside the file.
TEST(DamagedCopy, TheFileIsKeptAsItWasOrTheLogSaysWhyNot) {
  const std::string folder = qvtest::makeTempDir("damaged");
  const std::string file = folder + "/Ada.usr";
  const std::string damaged("count=3\nname=A\0da\n\xff\r\n", 19);
  struct Case {
    const char* what;
    bool fileThere;
    bool copyIsFolder;
    const char* logged;
  } cases[] = {
      {"kept, replacing an older copy", true, false, "me: Ada was damaged; kept a copy as Users/Ada.usr.bad\n"},
      {"no file to copy", false, false, "me: Ada was damaged, and no copy could be kept: No such file or directory\n"},
      {"the copy's name is a folder", true, true, "me: Ada was damaged, and no copy could be kept: Is a directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(file.c_str());
    std::remove((file + ".bad").c_str());  // a file or an empty folder
    if (c.fileThere) {
      ASSERT_TRUE(qvtest::writeFile(file, damaged));
    }
    if (c.copyIsFolder) {
      ASSERT_EQ(::mkdir((file + ".bad").c_str(), 0755), 0);
    } else {
      ASSERT_TRUE(qvtest::writeFile(file + ".bad", "an older copy, longer than the file it stands for"));
    }
    qvtest::LogCapture log;
    const std::string copy = vesk_keepdamagedcopy(file, "me", "Ada", "Users/Ada.usr");
    EXPECT_TRUE(log.contains(c.logged)) << log.text();
    const bool kept = c.fileThere && !c.copyIsFolder;
    EXPECT_EQ(copy, kept ? file + ".bad" : std::string());
    if (kept) {
      EXPECT_EQ(qvtest::readFile(copy), damaged);
    }
    if (c.fileThere) {
      EXPECT_EQ(qvtest::readFile(file), damaged);
    }
    const std::vector<std::string> names = qvtest::listDir(folder);
    EXPECT_EQ(names, (c.fileThere ? std::vector<std::string>{"Ada.usr", "Ada.usr.bad"}
                                  : std::vector<std::string>{"Ada.usr.bad"}));
  }
  // Without a name to show, the line names the file by its path.
  std::remove((file + ".bad").c_str());
  qvtest::LogCapture log;
  EXPECT_EQ(vesk_keepdamagedcopy(file, "me", "it"), file + ".bad");
  EXPECT_TRUE(log.contains("me: it was damaged; kept a copy as " + file + ".bad\n")) << log.text();
}
