/*
 * Checks an output stream that discards what is written yet stays good, and a holder that falls
 * back to one shared stream of that kind whenever it has no target.
 */
#include "util/basic_onopstream.h"
#include "util/debugstream.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

TEST(NullStream, SwallowsEverythingAndStaysGood) {
  onopstream out;
  out << "text" << 42 << 1.5 << std::string(100000, 'x') << std::endl;
  out.write("block", 5);
  out.put('c');
  EXPECT_TRUE(out.good());
  // The buffer keeps no position, so tellp gives -1 even though the stream is good.
  EXPECT_EQ(out.tellp(), std::streampos(-1));

  nopbuf* buffer = static_cast<nopbuf*>(out.rdbuf());
  EXPECT_EQ(buffer->sgetc(), std::char_traits<char>::eof());
  EXPECT_EQ(buffer->pubseekpos(0), std::streampos(-1));
}

TEST(NullStream, DebugHolderStartsOnTheNullStream) {
  debugstream debug;
  EXPECT_EQ(&debug.getStream(), &debugstream::nullStream());
  debug.getStream() << "dropped";

  std::ostringstream target;
  debug.setStream(&target);
  debug.getStream() << "kept";
  EXPECT_EQ(target.str(), "kept");
  debug.setStream(nullptr);
  EXPECT_EQ(&debug.getStream(), &debugstream::nullStream());
}
