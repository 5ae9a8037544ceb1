/*
 * Checks how ChuffReader opens a file, finds its way through nested chunks and tells a normal end
 * from a damaged one. Chunk readers are registered first, then the file is opened, which checks
 * the header line, and readAll() hands each chunk to the reader for its type or skips it with
 * everything below it. Input comes from OutVMF or from helpers that put bytes together by hand, so
 * that they can break the rules. RecordingReader logs each chunk as "tag:body", followed by "<"
 * and its parent if it has one.
 */
#include "ChuffTestSupport.h"

#include "assets/ChuffHeaderFormatWithIDs.h"
#include "assets/ChuffReader.h"
#include "assets/OutVMF.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

using chufftest::BytesWriter;
using chufftest::RecordingReader;

namespace {

const std::string kHeaderLine = "CHUFF/VMF:V1.2,S5,T2,L2.2,N4.1\n";

// The level is written just as given and is not checked against the chunks before it, which lets a
// test make jumps.
struct RawChunk {
  int level;
  std::string tag;
  std::string body;
};

// The bytes of a compiled-layout file, made by hand so that a test can put
// chunks in any order, nested or not.
std::string levelFile(const std::vector<RawChunk>& chunks, const std::string& line = kHeaderLine) {
  // The length goes out low byte first and then the level, to match the field order in
  // kHeaderLine.
  std::string out = line;
  for (const RawChunk& c : chunks) {
    out += c.tag;
    out.push_back(static_cast<char>(c.body.size() & 0xFF));
    out.push_back(static_cast<char>(c.body.size() >> 8));
    out.push_back(static_cast<char>(c.level));
    out += c.body;
  }
  return out;
}

// These chunks name their parent by ID instead of giving a level, with 0 for no parent.
struct CaligariChunk {
  std::string tag;
  uint32_t id;
  uint32_t parent;
  std::string body;
};

// Four bytes, lowest first: 0x0102 gives 02 01 00 00.
std::string word(uint32_t v) {
  std::string out;
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return out;
}

// Each tag must have four characters; with four words after it the header takes 20 bytes, and the
// length is its last word.
std::string caligariFile(const std::vector<CaligariChunk>& chunks) {
  std::string out = "Caligari V00.01BLH             \n";
  for (const CaligariChunk& c : chunks) {
    out += c.tag + word(0x0102) + word(c.id) + word(c.parent) + word(static_cast<uint32_t>(c.body.size())) + c.body;
  }
  return out;
}

// Opens the bytes as a compiled-class file with one reader for every type.
struct ReadResult {
  bool opened = false;
  bool whole = false;
  std::vector<std::string> chunks;
};

// The input is declared before the reader so that it outlives it. The minor version asked for is
// always 2, and readAll() runs only on a file that opened.
ReadResult readAllOf(const std::string& file, uint32_t major = 1) {
  ReadResult result;
  std::istringstream in(file);
  ChuffReader reader;
  RecordingReader all(reader, result.chunks);
  result.opened = reader.openFile(in, "VMF", major, 2);
  if (result.opened) result.whole = reader.readAll();
  return result;
}

}  // namespace

// The inner block closes the file before the stream's contents are used. Only the direct parent is
// logged, so CC shows BB and not AA.
TEST(ChuffReader, WrittenNestedChunksReadBackWithTheirParents) {
  std::ostringstream out;
  {
    OutVMF file;
    file.defineChunkHeader();
    file.attachStream(out);
    ASSERT_TRUE(file.writeHeaderLine());
    BytesWriter a(file, "AA", "a");
    BytesWriter b(a, "BB", "b");
    BytesWriter c(b, "CC", "c");
    BytesWriter d(a, "DD", "d");
    BytesWriter e(file, "EE", "");
    for (BytesWriter* w : {&a, &b, &c, &d, &e}) ASSERT_TRUE(w->write());
  }
  ReadResult r = readAllOf(out.str());
  ASSERT_TRUE(r.opened);
  EXPECT_TRUE(r.whole);
  EXPECT_EQ(r.chunks, (std::vector<std::string>{"AA:a", "BB:b<AA:a", "CC:c<BB:b", "DD:d<AA:a", "EE:"}));
}

// An older major version and a different minor one are accepted, so V0.0 and V1.9 open for a
// request of 1.2, while V2.0 needs a major version of 2. The type name has to match exactly,
// including case. The newline may be missing at the end of the input.
TEST(ChuffReader, HeaderLinesAcceptedAndRefused) {
  struct Case {
    std::string line;
    uint32_t major;
    bool opens;
  } cases[] = {
      {kHeaderLine, 1, true},
      {"CHUFF/VMF:V1.9,S5,T2,L2.2,N4.1\n", 1, true},
      {"CHUFF/VMF:V0.0,S5,T2,L2.2,N4.1", 1, true},
      {"CHUFF/VMF:V2.0,S5,T2,L2.2,N4.1\n", 1, false},
      {"CHUFF/VMF:V2.0,S5,T2,L2.2,N4.1\n", 2, true},
      {"CHUFF/VMFX:V1.2,S5,T2,L2.2,N4.1\n", 1, false},
      {"CHUFF/vmf:V1.2,S5,T2,L2.2,N4.1\n", 1, false},
      {"CHUFF/VMF:V1,S5,T2,L2.2,N4.1\n", 1, false},
      {"CHUFF/VMF:V1.,S5\n", 1, false},
      {"CHUFF/VMF:V99999999999.2,S5,T2,L2.2,N4.1\n", 1, false},
      {"CHUFF/VMF:V1.2,S5,T2,L2.2,N4.1,I4.1\n", 1, false},
      {"CHUFF/VMF:V1.2,S5,T2,L2.2,N4.1;\n", 1, false},
      {"CHUFF/VMF:V1.2\n", 1, true},
      {"chuff/VMF:V1.2,S5,T2,L2.2,N4.1\n", 1, false},
      {"", 1, false},
      {std::string(70000, 'C') + "\n", 1, false},
  };
  for (const Case& c : cases) {
    ReadResult r = readAllOf(c.line, c.major);
    EXPECT_EQ(r.opened, c.opens) << c.line.substr(0, 60);
    if (r.opened) {
      // The input holds no chunks, so whatever its layout, reading has to end normally.
      EXPECT_TRUE(r.whole) << c.line;
    }
  }
}

TEST(ChuffReader, OnlyAFileOfJustItsHeaderLineOrOfWholeChunksEndsNormally) {
  std::istringstream in(kHeaderLine);
  ChuffReader reader;
  ASSERT_TRUE(reader.openFile(in, "VMF", 1, 2));
  EXPECT_EQ(reader.majorVersion(), 1u);
  EXPECT_EQ(reader.minorVersion(), 2u);
  // readOne() returns false both at the end and on an error; isFailed() tells the two apart.
  EXPECT_FALSE(reader.readOne());
  EXPECT_FALSE(reader.isFailed());

  std::string file = levelFile({{0, "AA", "abc"}, {1, "BB", ""}, {0, "CC", "de"}});
  // The chunks take 5 + 3, 5 + 0 and 5 + 2 bytes, so whole chunks end 8, 13 and 20 bytes after the
  // header line. A cut anywhere else falls inside a chunk and has to fail.
  std::vector<size_t> boundaries = {kHeaderLine.size(), kHeaderLine.size() + 8, kHeaderLine.size() + 13,
                                    file.size()};
  for (size_t cut = kHeaderLine.size(); cut <= file.size(); ++cut) {
    bool boundary = std::find(boundaries.begin(), boundaries.end(), cut) != boundaries.end();
    ReadResult r = readAllOf(file.substr(0, cut));
    ASSERT_TRUE(r.opened);
    EXPECT_EQ(r.whole, boundary) << "cut at " << cut;
  }
}

// A header that reads no bytes never moves on through the file: a damaged
// header line of that kind fails at the first chunk instead of reading the
// same empty chunk for ever.
TEST(ChuffReader, AChunkHeaderOfNoBytesFailsTheFile) {
  // In each of these specs the chunk header comes to zero bytes. The line itself still opens, and
  // with nothing after it the file ends normally.
  for (const char* spec : {"", ",T0", ",S0,T0", ",Fname.0,T0.0"}) {
    const std::string line = std::string("CHUFF/VMF:V1.2") + spec + "\n";
    ReadResult justTheLine = readAllOf(line);
    ASSERT_TRUE(justTheLine.opened) << spec;
    EXPECT_TRUE(justTheLine.whole) << spec;
    ReadResult withBytes = readAllOf(line + "AA\x01\x00\x00x");
    ASSERT_TRUE(withBytes.opened) << spec;
    EXPECT_FALSE(withBytes.whole) << spec;
    EXPECT_TRUE(withBytes.chunks.empty()) << spec;
  }
}

// UN has no reader, so the three chunks below it are skipped, even the AA that has one. The body
// "none" makes the recording reader take no chunks below its own, so "below none" is skipped as
// well. Each time, the next chunk at level 0 is read again.
TEST(ChuffReader, ChunksWithoutAReaderAreSkippedWithEverythingBelowThem) {
  std::string file = levelFile({{0, "AA", "a"},
                                {0, "UN", "unread"},
                                {1, "BB", "under unread"},
                                {2, "CC", "deeper"},
                                {1, "AA", "none"},
                                {0, "AA", "none"},
                                {1, "AA", "below none"},
                                {0, "AA", "z"}});
  std::istringstream in(file);
  ChuffReader reader;
  std::vector<std::string> log;
  RecordingReader aa(reader, "AA", log);
  ASSERT_TRUE(reader.openFile(in, "VMF", 1, 2));
  EXPECT_TRUE(reader.readAll());
  EXPECT_EQ(log, (std::vector<std::string>{"AA:a", "AA:none", "AA:z"}));
}

// After AA at level 0 the next chunk may be at level 0 or 1; level 2 has no parent to belong to.
// The first chunk has to be at level 0 for the same reason.
TEST(ChuffReader, ALevelThatJumpsPastTheOpenChunksFailsTheFile) {
  ReadResult r = readAllOf(levelFile({{0, "AA", "a"}, {2, "BB", "b"}, {0, "CC", "c"}}));
  ASSERT_TRUE(r.opened);
  EXPECT_FALSE(r.whole);
  EXPECT_EQ(r.chunks, std::vector<std::string>{"AA:a"});
  EXPECT_FALSE(readAllOf(levelFile({{1, "AA", "a"}})).whole);
}

// The body "fail" is logged before the recording reader reports its failure, and BB is never
// reached.
TEST(ChuffReader, AChunkReaderThatFailsEndsTheReading) {
  ReadResult r = readAllOf(levelFile({{0, "AA", "fail"}, {0, "BB", "b"}}));
  EXPECT_FALSE(r.whole);
  EXPECT_EQ(r.chunks, std::vector<std::string>{"AA:fail"});
}

TEST(ChuffReader, ReadersAreRegisteredOncePerTag) {
  std::vector<std::string> log;
  ChuffReader reader;
  RecordingReader first(reader, "AA", log);
  {
    RecordingReader second(reader, "AA", log);
    // The second reader for AA was not registered, so there is nothing to remove, and the first
    // one stays in place.
    EXPECT_FALSE(reader.unregisterReader(&second));
    RecordingReader fallback(reader, log);
    RecordingReader secondFallback(reader, log);
    // The place is already taken by fallback, and a second default reader does not replace it.
    EXPECT_FALSE(reader.setDefaultReader(&secondFallback));
  }
  // The default reader's place is free again once it is gone.
  RecordingReader fallback(reader, log);
  std::istringstream in(levelFile({{0, "AA", "1"}, {0, "ZZ", "2"}}));
  ASSERT_TRUE(reader.openFile(in, "VMF", 1, 2));
  std::istringstream again(kHeaderLine);
  // Refused while a file is open, and without using up the new input: the same stream opens after
  // close().
  EXPECT_FALSE(reader.openFile(again, "VMF", 1, 2));
  EXPECT_TRUE(reader.readAll());
  EXPECT_EQ(log, (std::vector<std::string>{"AA:1", "ZZ:2"}));
  reader.close();
  EXPECT_TRUE(reader.openFile(again, "VMF", 1, 2));
}

// Mat1 takes no chunks below it, so Unit 7 is skipped. Grou names a parent that never appeared and
// is read as a top-level chunk. Nul0 with ID 0 is skipped without failing the file. Unit 9 still
// finds PolH, although other chunks came between.
TEST(ChuffReader, CaligariFilesNestByChunkIDs) {
  std::string file = caligariFile({{"PolH", 5, 0, "five"},
                                   {"Mat1", 6, 5, "none"},
                                   {"Unit", 7, 6, "seven"},
                                   {"Grou", 8, 99, "orphan"},
                                   {"Nul0", 0, 0, "no id"},
                                   {"Unit", 9, 5, "nine"}});
  ReadResult r = readAllOf(file);
  ASSERT_TRUE(r.opened);
  EXPECT_TRUE(r.whole);
  EXPECT_EQ(r.chunks, (std::vector<std::string>{"PolH:five", "Mat1:none<PolH:five", "Grou:orphan", "Unit:nine<PolH:five"}));

  // An ID may be used only once: the second chunk with ID 5 fails the file before it is read.
  ReadResult repeated = readAllOf(caligariFile({{"PolH", 5, 0, "a"}, {"PolH", 5, 0, "b"}}));
  EXPECT_FALSE(repeated.whole);
  EXPECT_EQ(repeated.chunks, std::vector<std::string>{"PolH:a"});
}

TEST(ChuffReader, ALengthBeyondTheEndOfTheInputFails) {
  // Read and skipped chunks alike: a huge length must not be trusted.
  std::string claimsMore = caligariFile({{"PolH", 5, 0, "abc"}});
  // The file ends in a body of three bytes with the four-byte length just before it, so this
  // replaces exactly the length.
  claimsMore.replace(claimsMore.size() - 3 - 4, 4, word(0xFFFFFFF0u));
  EXPECT_FALSE(readAllOf(claimsMore).whole);

  std::istringstream in(claimsMore);
  // With no reader registered the chunk is skipped instead of read, and the skip has to notice the
  // missing bytes as well.
  ChuffReader reader;
  ASSERT_TRUE(reader.openFile(in, "VMF", 1, 2));
  EXPECT_FALSE(reader.readAll());
  EXPECT_TRUE(reader.isFailed());
}

TEST(ChuffReader, StdioFilesAreReadAndSkippedThroughTheirOwnStream) {
  std::string file = levelFile({{0, "UN", std::string(10000, 'u')}, {0, "AA", "a"}, {0, "UN", "x"}, {0, "AA", "b"}});
  FILE* stdio = std::tmpfile();
  ASSERT_NE(stdio, nullptr);
  std::fwrite(file.data(), 1, file.size(), stdio);
  std::rewind(stdio);
  std::vector<std::string> log;
  {
    ChuffReader reader;
    RecordingReader aa(reader, "AA", log);
    // A refused null FILE leaves the reader closed, so it can open the real one next.
    EXPECT_FALSE(reader.openStdioFile(nullptr, "VMF", 1, 2));
    ASSERT_TRUE(reader.openStdioFile(stdio, "VMF", 1, 2));
    EXPECT_TRUE(reader.readAll());
  }
  EXPECT_EQ(log, (std::vector<std::string>{"AA:a", "AA:b"}));

  // A skipped chunk cut off by the end of the FILE fails too.
  std::rewind(stdio);
  // The cut falls inside the first UN chunk, which claims 10000 bytes. A plain seek past the end
  // of a FILE succeeds, so success of the seek alone would not reveal it.
  ASSERT_EQ(ftruncate(fileno(stdio), static_cast<off_t>(kHeaderLine.size() + 100)), 0);
  ChuffReader reader;
  ASSERT_TRUE(reader.openStdioFile(stdio, "VMF", 1, 2));
  EXPECT_FALSE(reader.readAll());
  std::fclose(stdio);
}

// Closing only lets go of the stream: the source then refuses to read or skip, while the owner can
// still take the header line from it.
TEST(ChuffReader, ASourceClosedByItsOwnerReadsNothing) {
  std::istringstream in(kHeaderLine + "rest");
  ChuffIOIStream source(in);
  EXPECT_TRUE(source.isOpen());
  source.close();
  EXPECT_FALSE(source.isOpen());
  std::string line;
  EXPECT_FALSE(source.readLine(line));
  EXPECT_FALSE(source.skip(1));
  EXPECT_EQ(source.input(), nullptr);
  EXPECT_TRUE(std::getline(in, line));
}

TEST(ChuffReader, CorruptedFilesAreRefusedWithoutACrash) {
  std::ostringstream out;
  {
    OutVMF file;
    file.defineChunkHeader();
    file.attachStream(out);
    file.writeHeaderLine();
    BytesWriter a(file, "AA", "alpha");
    BytesWriter b(a, "BB", "beta");
    BytesWriter c(b, "CC", std::string(300, 'c'));
    BytesWriter d(file, "DD", "delta");
    for (BytesWriter* w : {&a, &b, &c, &d}) ASSERT_TRUE(w->write());
  }
  const std::string file = out.str();
  size_t failures = 0;
  // Each byte in turn is set to each of four values. The result of a single round is not judged,
  // because some changes leave a whole file, such as one inside the body "alpha"; the reading just
  // has to come to an end.
  for (size_t i = 0; i < file.size(); ++i) {
    for (int value : {0x00, 0x01, 0x7F, 0xFF}) {
      std::string bad = file;
      bad[i] = static_cast<char>(value);
      ReadResult r = readAllOf(bad);
      if (!r.opened || !r.whole) ++failures;
    }
  }
  EXPECT_GT(failures, 0u);
}

// The second file ends after three of the five header bytes and the third after two of the three
// body bytes, so each stops at a different step.
TEST(ChuffReader, TracesTellANormalEndFromABrokenHeader) {
  struct Case {
    std::string file;
    const char* last;
  } cases[] = {
      {levelFile({{0, "UN", "x"}}), "Reached normal EOF"},
      {levelFile({{0, "UN", "x"}}).substr(0, kHeaderLine.size() + 3), "ChuffReader::readOne() couldn't read chunk header"},
      {levelFile({{0, "AA", "abc"}}).substr(0, kHeaderLine.size() + 7),
       "ChuffReader::readOne() couldn't read specified data length"},
  };
  for (const Case& c : cases) {
    std::ostringstream traced;
    std::ostream* saved = Traceable<'c'>::setTrace(&traced);
    readAllOf(c.file);
    Traceable<'c'>::setTrace(saved);
    std::string text = traced.str();
    // Guards pop_back(), which must not be called on an empty string.
    ASSERT_GE(text.size(), 1u);
    // Without its final newline, the text after the last remaining newline is the last line; if
    // there is none, rfind() gives npos and adding 1 wraps to 0, which takes the whole text.
    text.pop_back();
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), c.last) << text;
  }
}
