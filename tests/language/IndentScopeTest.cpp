/*
 * Checks that each live IndentScope adds two blanks to the shared dumpIndent and restores it at
 * the end of its block, and that a base-class listing written to the shared dumpStream follows
 * that indent.
 */
#include "language/Dumpable.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

class Listed : public Dumpable<'T'> {};

TEST(IndentScope, NestsByTwoBlanksAndRestoresTheIndent) {
  ASSERT_EQ(dumpIndent, "");
  {
    IndentScope outer;
    EXPECT_EQ(outer.entryIndent(), "");
    EXPECT_EQ(dumpIndent, "  ");
    {
      IndentScope inner;
      EXPECT_EQ(inner.entryIndent(), "  ");
      EXPECT_EQ(dumpIndent, "    ");
    }
    EXPECT_EQ(dumpIndent, "  ");
  }
  EXPECT_EQ(dumpIndent, "");
}

TEST(IndentScope, TheBaseListingWritesTheTypeNameAtTheEntryIndent) {
  std::ostringstream out;
  dumpStream.setStream(&out);
  Listed listed;
  {
    IndentScope scope;
    listed.dump(0);
  }
  // The shared stream is detached before out is destroyed, so it never keeps a pointer to a dead
  // local.
  dumpStream.setStream(nullptr);
  EXPECT_EQ(out.str(), std::string("  ") + typeid(Listed).name() + "\n");
  EXPECT_EQ(dumpIndent, "");
  // Nothing reaches a stream while the listing stream is the null stream.
  listed.dump(0);
  EXPECT_EQ(out.str(), std::string("  ") + typeid(Listed).name() + "\n");
}

}  // namespace
