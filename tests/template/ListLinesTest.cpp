#include "template/ListLines.h"

#include <gtest/gtest.h>

#include <string>

// The lines of a document's entries come from its text: strings, comments
// and nested lists with parentheses of their own must not move them.
TEST(ListLines, EachEntryIsFoundAtTheLineWhereItBegins) {
  const std::string text =
      "(\n"
      "    ** a comment (with a parenthesis\n"
      "    name => \"Odd (name\",\n"
      "    note => 'it''s) here',\n"
      "    wires => (\n"
      "        W1 => (name => \"W1\", inner => (a => 1, b => (2, 3))),\n"
      "        ** between ) entries\n"
      "\n"
      "        W2 => (name => \"W2\"), W3 => nil\n"
      "    ),\n"
      "    components => nil,\n"
      "    name => \"again\"\n"
      ")\n";
  const ListLines lines(text);
  EXPECT_EQ(lines.termLine("name"), 3);  // the first of two terms of the name
  EXPECT_EQ(lines.termLine("note"), 4);
  EXPECT_EQ(lines.termLine("wires"), 5);
  EXPECT_EQ(lines.termLine("components"), 11);
  EXPECT_EQ(lines.termLine("missing"), 0);
  EXPECT_EQ(lines.entryLine("wires", 0), 6);
  EXPECT_EQ(lines.entryLine("wires", 1), 9);
  EXPECT_EQ(lines.entryLine("wires", 2), 9);
  EXPECT_EQ(lines.entryLine("wires", 3), 0);
  EXPECT_EQ(lines.entryLine("components", 0), 0);
  // Text that is no list gives no lines.
  EXPECT_EQ(ListLines("name => 1").termLine("name"), 0);
}

TEST(ListLines, APlacedTemplateMessageBeginsWithItsPlace) {
  EXPECT_EQ(placeFirst("Level 1 warning: Car.wst(12): vehicle Car: wire W1: bad\n"
                       "Level 1 warning: Car.wst: vehicle Car: unplaced\n"
                       "other line\n"),
            "Car.wst(12): Level 1 warning: vehicle Car: wire W1: bad\n"
            "Level 1 warning: Car.wst: vehicle Car: unplaced\n"
            "other line\n");
}
