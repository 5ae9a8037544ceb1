/*
 * Checks the exact bytes that chunk writers put into a compiled-class file, and what is left
 * behind when writing goes wrong. A test defines the chunk header of an OutVMF, gives it a sink (a
 * string stream, a stdio file or a path), writes the header line where it needs one, then writes
 * BytesWriter chunks built on the file or on a parent writer. Parents have to be written before
 * their children. A refused chunk fails the whole file, and with a path as sink the old file then
 * stays in place.
 */
#include "ChuffTestSupport.h"

#include "assets/ChuffChunkWriter.h"
#include "assets/ChuffError.h"
#include "assets/ChuffHeaderFormatWithIDs.h"
#include "assets/OutVMF.h"
#include "support/FileFaults.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using chufftest::BytesWriter;

namespace {

// S5 is the size of a chunk header: a type of two bytes (T2), a length of two bytes at offset 2
// (L2.2) and a level of one byte at offset 4 (N4.1).
const std::string kHeaderLine = "CHUFF/VMF:V1.2,S5,T2,L2.2,N4.1\n";

// Builds the string value by value, so zero bytes are kept; a plain literal would end at its first
// zero.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// Names come in the order the system lists them, and a folder that can't be opened gives the same
// empty list as an empty one.
std::vector<std::string> filesIn(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  return names;
}

// A compiled-class file written to a string stream.
struct StreamFile {
  StreamFile() {
    // The layout has to be defined before the header line is written, or writeHeaderLine() throws
    // ChuffHeaderError.
    file.defineChunkHeader();
    file.attachStream(out);
  }
  std::ostringstream out;  // outlives the file, which flushes it when closed
  OutVMF file;
};

// A folder holding an old Class.vmf that a test writes over.
struct OldFile {
  OldFile() : dir(qvtest::makeTempDir("chuffout")), path(dir + "/Class.vmf") {
    EXPECT_TRUE(qvtest::writeFile(path, "old contents"));
  }
  // A compiled-class file opened on the path, its header line written.
  bool open(OutVMF& file) const {
    file.defineChunkHeader();
    return file.createFile(path) && file.writeHeaderLine();
  }
  // The count matters as much as the contents: a temporary file left beside Class.vmf would make
  // it 2.
  bool untouched() const { return qvtest::readFile(path) == "old contents" && filesIn(dir).size() == 1; }
  // Must stay declared before path, whose initializer reads it; members are initialized in order
  // of declaration.
  std::string dir;
  std::string path;
};

}  // namespace

// SP has no parent and four bytes of body, so its header ends in length 4, 0 (low byte first) and
// level 0. CH has an empty body and a parent at level 0, giving length 0, 0 and level 1.
TEST(ChuffChunkWriter, HeaderLineAndChunkHeadersAreByteExact) {
  StreamFile f;
  ASSERT_TRUE(f.file.writeHeaderLine());
  BytesWriter sp(f.file, "SP", bytes({1, 2, 3, 4}));
  ASSERT_TRUE(sp.write());
  BytesWriter child(sp, "CH", "");
  ASSERT_TRUE(child.write());
  EXPECT_EQ(f.out.str(), kHeaderLine + bytes({0x53, 0x50, 4, 0, 0, 1, 2, 3, 4}) + bytes({'C', 'H', 0, 0, 1}));
}

// The level comes from the parent and not from the chunk written before: DD follows CC at level 2,
// but its parent AA is at level 0, so it gets 1.
TEST(ChuffChunkWriter, LevelsFollowTheParents) {
  StreamFile f;
  BytesWriter a(f.file, "AA", "");
  BytesWriter b(a, "BB", "");
  BytesWriter c(b, "CC", "");
  BytesWriter d(a, "DD", "");
  for (BytesWriter* w : {&a, &b, &c, &d}) ASSERT_TRUE(w->write());
  EXPECT_EQ(f.out.str(), bytes({'A', 'A', 0, 0, 0, 'B', 'B', 0, 0, 1, 'C', 'C', 0, 0, 2, 'D', 'D', 0, 0, 1}));
  EXPECT_EQ(dynamic_cast<const ChuffChunkHeaderWithLevels&>(*c.header()).mLevel, 2);
}

// The refused child fails the file, so even the parent, valid by itself, can no longer be written,
// and the stream stays empty.
TEST(ChuffChunkWriter, AChildBeforeItsParentFailsTheFile) {
  StreamFile f;
  BytesWriter parent(f.file, "PA", "x");
  BytesWriter child(parent, "CH", "y");
  EXPECT_FALSE(child.write());
  EXPECT_TRUE(f.file.failed());
  EXPECT_FALSE(parent.write());
  EXPECT_EQ(f.out.str(), "");
}

// Clearing the flag changes what failed() reports but not what the file accepts: a later valid
// chunk is still refused, and no part of the broken body reaches the stream.
TEST(ChuffChunkWriter, AFailingBodyFailsTheFileAndMarkingItGoodDoesNotReopenIt) {
  StreamFile f;
  BytesWriter broken(f.file, "BR", "partial");
  broken.failBody();
  EXPECT_FALSE(broken.write());
  EXPECT_TRUE(f.file.failed());
  f.file.setFailed(false);
  EXPECT_FALSE(f.file.failed());
  BytesWriter later(f.file, "OK", "");
  EXPECT_FALSE(later.write());
  EXPECT_EQ(f.out.str(), "");
}

// The length field of two bytes holds at most 65535, so 65536 is the first size refused. The chunk
// written before it stays in the stream.
TEST(ChuffChunkWriter, ABodyTooLongForTheLengthFieldThrowsAndWritesNothingOfTheChunk) {
  StreamFile f;
  BytesWriter first(f.file, "OK", "a");
  ASSERT_TRUE(first.write());
  BytesWriter huge(f.file, "HU", std::string(65536, 'x'));
  EXPECT_THROW(huge.write(), ChuffOError);
  EXPECT_TRUE(f.file.failed());
  EXPECT_EQ(f.out.str(), bytes({'O', 'K', 1, 0, 0, 'a'}));
}

TEST(ChuffChunkWriter, ALevelTooDeepForItsFieldThrows) {
  StreamFile f;
  // Held by pointer so that the writers keep their addresses while the vector grows, as each one
  // is built on the one before.
  std::vector<std::unique_ptr<BytesWriter>> chain;
  chain.push_back(std::make_unique<BytesWriter>(f.file, "L0", ""));
  ASSERT_TRUE(chain.back()->write());
  // L0 is at level 0 and this loop reaches 255, the largest value of the one-byte level field; the
  // next child would need 256.
  for (int level = 1; level <= 255; ++level) {
    chain.push_back(std::make_unique<BytesWriter>(*chain.back(), "LV", ""));
    ASSERT_TRUE(chain.back()->write()) << level;
  }
  BytesWriter tooDeep(*chain.back(), "XX", "");
  EXPECT_THROW(tooDeep.write(), ChuffOError);
  EXPECT_TRUE(f.file.failed());
}

// Until close() the path still shows the old contents and the folder holds two files, the old one
// and the temporary one. Closing leaves just the new file under the old name.
TEST(ChuffChunkWriter, AFileByPathReplacesTheOldOneOnlyWhenWholeAndLeavesNoTemporaryFile) {
  OldFile old;
  {
    OutVMF file;
    ASSERT_TRUE(old.open(file));
    BytesWriter sp(file, "SP", "path");
    ASSERT_TRUE(sp.write());
    EXPECT_EQ(qvtest::readFile(old.path), "old contents");
    EXPECT_EQ(filesIn(old.dir).size(), 2u);
    EXPECT_TRUE(file.close());
  }
  EXPECT_EQ(qvtest::readFile(old.path), kHeaderLine + bytes({'S', 'P', 4, 0, 0}) + "path");
  EXPECT_EQ(filesIn(old.dir), std::vector<std::string>{"Class.vmf"});
}

TEST(ChuffChunkWriter, AFailedFileByPathLeavesTheOldFileUntouched) {
  OldFile old;
  {
    OutVMF file;
    ASSERT_TRUE(old.open(file));
    // 70000 bytes exceed the 65535 that the length field can hold, so the chunk is refused before
    // the system is asked for anything that could fail.
    BytesWriter huge(file, "HU", std::string(70000, 'x'));
    EXPECT_THROW(huge.write(), ChuffOError);
    EXPECT_FALSE(file.close());
    EXPECT_EQ(file.systemError(), 0);  // no system call failed
  }
  EXPECT_TRUE(old.untouched());

  // Unwound by an unrelated exception, a half-written file is dropped too.
  try {
    OutVMF file;
    ASSERT_TRUE(old.open(file));
    throw std::runtime_error("interrupted");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(old.untouched());
}

// Each call the system refuses keeps its own error number: the temporary
// file's creation, a write past the size limit, the rename onto the path.
TEST(ChuffChunkWriter, AFileTheSystemRefusesKeepsTheErrorOfTheRefusingCall) {
  OldFile old;
  // A folder with the target's name lets the temporary file be created and written, so the refusal
  // comes only at the rename.
  const std::string folderInTheWay = old.dir + "/Folder.vmf";
  ASSERT_EQ(::mkdir(folderInTheWay.c_str(), 0777), 0);
  struct Case {
    const char* why;
    std::string path;
    size_t sizeLimit;  // 0: none
    int error;
  } cases[] = {
      {"a folder that does not exist", old.dir + "/missing/Class.vmf", 0, ENOENT},
      {"a write past the file size limit", old.path, 64, EFBIG},
      {"a folder where the file goes", folderInTheWay, 0, EISDIR},
  };
  for (const Case& c : cases) {
    OutVMF file;
    file.defineChunkHeader();
    // With 64 bytes allowed, the header line of 31 bytes fits, but the chunk of 5 + 1000 bytes
    // does not.
    if (c.sizeLimit != 0) qvtest::limitFileSizeForNow(c.sizeLimit);
    const bool created = file.createFile(c.path);
    if (created) {
      EXPECT_TRUE(file.writeHeaderLine()) << c.why;  // still in the buffer
      BytesWriter big(file, "BG", std::string(1000, 'x'));
      // The result is left unchecked because the cases differ here; what they share is that
      // close() fails and the error number is kept.
      big.write();
    }
    const bool closed = file.close();
    // No ASSERT may stand between setting and lifting the limit: it would return from the test
    // with the limit still on.
    if (c.sizeLimit != 0) qvtest::liftFileSizeLimit();
    EXPECT_EQ(created, c.error != ENOENT) << c.why;
    EXPECT_FALSE(closed) << c.why;
    EXPECT_EQ(file.systemError(), c.error) << c.why;
  }
  EXPECT_EQ(qvtest::readFile(old.path), "old contents");
  EXPECT_EQ(filesIn(old.dir).size(), 2u);  // the old file and the folder: no temporary file

  // A file that closes whole has no error.
  OutVMF file;
  ASSERT_TRUE(old.open(file));
  EXPECT_TRUE(file.close());
  EXPECT_EQ(file.systemError(), 0);
}

// A failed createFile() still takes the file's one sink place: io() is there but not open, and a
// stream attached afterwards is refused. A null FILE is turned down earlier and leaves io() null.
TEST(ChuffChunkWriter, SinksThatCannotOpenOrAreAlreadySet) {
  std::string dir = qvtest::makeTempDir("chuffout");
  OutVMF file;
  file.defineChunkHeader();
  EXPECT_FALSE(file.createFile(dir + "/missing/Class.vmf"));
  EXPECT_FALSE(file.io()->isOpen());
  std::ostringstream out;
  EXPECT_FALSE(file.attachStream(out));
  EXPECT_FALSE(file.writeHeaderLine());

  OutVMF other;
  EXPECT_FALSE(other.attachStdioFile(nullptr));
  EXPECT_EQ(other.io(), nullptr);
}

TEST(ChuffChunkWriter, AStdioFileGetsTheSameBytesAsAStreamAndStaysOpen) {
  StreamFile streamed;
  FILE* stdio = std::tmpfile();
  ASSERT_NE(stdio, nullptr);
  {
    OutVMF file;
    file.defineChunkHeader();
    ASSERT_TRUE(file.attachStdioFile(stdio));
    for (OutVMF* f : {&file, &streamed.file}) {
      ASSERT_TRUE(f->writeHeaderLine());
      BytesWriter a(*f, "AA", "first");
      BytesWriter b(a, "BB", "");
      BytesWriter c(*f, "CC", "third");
      ASSERT_TRUE(a.write() && b.write() && c.write());
    }
    // An empty write reports false, yet it does not fail the file: close() still succeeds.
    EXPECT_FALSE(file.io()->write(""));
    EXPECT_TRUE(file.close());
  }
  ASSERT_EQ(std::fputc('!', stdio), '!');  // still open
  std::rewind(stdio);
  std::string written;
  // The int keeps EOF apart from a byte of 0xFF, which a char could confuse with it.
  for (int ch; (ch = std::fgetc(stdio)) != EOF;) written.push_back(static_cast<char>(ch));
  std::fclose(stdio);
  EXPECT_EQ(written, streamed.out.str() + "!");
}

// Writing the header line freezes the layout, so a second call appends the same line while
// addField() throws. A file without a defined layout throws before any byte goes out.
TEST(ChuffChunkWriter, TheHeaderLineCanBeWrittenAgainButTheFormatStaysFrozen) {
  StreamFile f;
  ASSERT_TRUE(f.file.writeHeaderLine());
  ASSERT_TRUE(f.file.writeHeaderLine());
  EXPECT_EQ(f.out.str(), kHeaderLine + kHeaderLine);
  EXPECT_THROW(f.file.headerFormat().addField(std::make_unique<ChuffU8>()), ChuffHeaderError);

  std::ostringstream out;
  OutVMF undefined;
  undefined.attachStream(out);
  EXPECT_THROW(undefined.writeHeaderLine(), ChuffHeaderError);
  EXPECT_EQ(out.str(), "");
}

// The IDs run 1, 2, 3 and a parent of 0 means none, so BB carries ID 2 and parent 1. The spec
// lists the length before the ID although its field comes last, at offset 4.
TEST(ChuffChunkWriter, TheIDLayoutGivesEveryWriterItsOwnID) {
  std::ostringstream out;
  ChuffWith<ChuffHeaderFormatWithIDs> file;
  ChuffHeaderFormatWithIDs& layout = file.headerFormat();
  layout.setTypeField(layout.addField(std::make_unique<fstring>(2)));
  layout.setIDField(layout.addField(std::make_unique<ChuffU8>()));
  layout.setParentField(layout.addField(std::make_unique<ChuffU8>()));
  layout.setLengthField(layout.addField(std::make_unique<ChuffU8>()));
  file.attachStream(out);
  ASSERT_TRUE(writeChuffHeaderLine(file, "T", 3, 0));
  BytesWriter a(file, "AA", "");
  BytesWriter b(a, "BB", "");
  BytesWriter c(file, "CC", "");
  ASSERT_TRUE(a.write() && b.write() && c.write());
  EXPECT_EQ(out.str(), "CHUFF/T:V3.0,S5,T2,L4.1,I2.1,P3.1\n" +
                           bytes({'A', 'A', 1, 0, 0, 'B', 'B', 2, 1, 0, 'C', 'C', 3, 0, 0}));
}
