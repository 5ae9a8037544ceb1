/*
 * Runs the C-style INI functions against real files and compares the resulting text byte for byte.
 * A test usually writes a fixture file, parses it strictly or leniently, queries or changes the
 * document, then writes it out and reads the text back. Strict parsing wants settings under a
 * section header and creates an absent file; lenient parsing accepts leading settings, skips bad
 * lines and records them. Section cursor and modified flag live in the document, so the order of
 * calls matters in the tests that use them. Saves that must fail for size run in a child process.
 */
#include "support/ChildProcess.h"
#include "support/FileFaults.h"
#include "support/TestHome.h"
#include "util/linux/vesk_ini.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

namespace {

// Frees the document even when an ASSERT leaves the test early. Iterators are declared after their
// document, so they are destroyed before it.
struct IniDeleter {
  void operator()(vesk_ini_file* ini) const { vesk_ini_free(ini); }
};
using IniPtr = std::unique_ptr<vesk_ini_file, IniDeleter>;

struct IteratorDeleter {
  void operator()(vesk_ini_iterator* it) const { vesk_ini_iteratorfree(it); }
};
using IteratorPtr = std::unique_ptr<vesk_ini_iterator, IteratorDeleter>;

class IniFile : public testing::Test {
protected:
  std::string dir = qvtest::makeTempDir("qvini");

  // Takes a std::string, which can carry NUL bytes inside the contents.
  std::string fixture(const std::string& name, const std::string& contents) {
    std::string path = dir + "/" + name;
    qvtest::writeFile(path, contents);
    return path;
  }

  // What writing the document produces.
  std::string written(vesk_ini_file* ini) {
    // A separate output path keeps the fixture file unchanged; each call replaces the output of
    // the one before.
    std::string path = dir + "/written.ini";
    EXPECT_EQ(vesk_ini_write(ini, path.c_str()), 1);
    return qvtest::readFile(path);
  }

  // Lists the settings of a section as "key=value" in file order. A missing section gives a null
  // iterator and so an empty list.
  static std::vector<std::string> keys(vesk_ini_file* ini, const char* section) {
    std::vector<std::string> out;
    IteratorPtr it(vesk_ini_iterate(ini, section));
    if (!it) return out;
    // A new iterator already stands on the first setting, so it is read before the first step
    // forward.
    do {
      const char* key = nullptr;
      const char* value = nullptr;
      if (vesk_ini_iteratorget(it.get(), &key, &value)) out.push_back(std::string(key) + "=" + (value ? value : "<none>"));
    } while (vesk_ini_iteratornext(it.get()));
    return out;
  }
};

// Mixes stray blanks, a tab, a CRLF line end, a note after a header and a last line without a
// newline. The literal is split after \xff because a hex escape would otherwise swallow the 7 as a
// further digit.
const char* const kOddFile =
    "# top comment\n"
    "\n"
    "gamma = 1.5   \n"
    "  name\t=value ; not a comment\n"
    "[Video]  ; header note\n"
    "Width=640\n"
    "\tHeight =480\r\n"
    "[audio]\n"
    "volume=\xff""7";

}  // namespace

TEST_F(IniFile, ReadWriteRoundTripKeepsCommentsAndBlankLines) {
  IniPtr ini(vesk_ini_parse(fixture("odd.ini", kOddFile).c_str(), true));
  ASSERT_TRUE(ini);
  // The writer normalises. Keys lose the blanks around them, values keep leading blanks but lose
  // trailing ones and gain a single space, so "gamma = 1.5   " becomes "gamma= 1.5 ". Comments
  // start with " ; " whichever mark they had, and the header note moves to a line of its own. The
  // added space is trimmed again on reading, which is why a second round trip changes nothing.
  const std::string expected =
      " ; top comment\n"
      "\n"
      "gamma= 1.5 \n"
      "name=value ; not a comment \n"
      "[Video]\n"
      " ; header note\n"
      "Width=640 \n"
      "Height=480 \n"
      "[audio]\n"
      "volume=\xff""7 \n";
  EXPECT_EQ(written(ini.get()), expected);

  // What was written reads back to the same document.
  IniPtr again(vesk_ini_parse(fixture("again.ini", expected).c_str(), true));
  ASSERT_TRUE(again);
  EXPECT_EQ(written(again.get()), expected);
  EXPECT_STREQ(vesk_ini_getvalue(again.get(), nullptr, "name"), "value ; not a comment");
}

TEST_F(IniFile, LookUpsAndIterationInStrictAndLenientDocuments) {
  const std::string text = "; settings\n[Video]\nWidth=640\n\n; odd\nHeight=480\n[Audio]\nvolume=7\nwidth=1\n";
  IniPtr strict(vesk_ini_parse(fixture("strict.ini", text).c_str()));
  ASSERT_TRUE(strict);
  // Section and key names match without regard to case, but a strict search stays inside the named
  // section: width is 640 in Video and 1 in Audio. A null section means the unnamed part before
  // the first header, which holds just a comment here.
  EXPECT_STREQ(vesk_ini_getvalue(strict.get(), "VIDEO", "width"), "640");
  EXPECT_STREQ(vesk_ini_getvalue(strict.get(), "audio", "WIDTH"), "1");
  EXPECT_EQ(vesk_ini_getvalue(strict.get(), "audio", "height"), nullptr);
  EXPECT_EQ(vesk_ini_getvalue(strict.get(), nullptr, "width"), nullptr);
  EXPECT_EQ(keys(strict.get(), "video"), (std::vector<std::string>{"Width=640", "Height=480"}));
  EXPECT_EQ(vesk_ini_iterate(strict.get(), "missing"), nullptr);

  EXPECT_STREQ(vesk_ini_firstsection(strict.get()), "Video");
  EXPECT_STREQ(vesk_ini_nextsection(strict.get()), "Audio");
  // The cursor stays at the end once it gets there, instead of starting over.
  EXPECT_EQ(vesk_ini_nextsection(strict.get()), nullptr);
  EXPECT_EQ(vesk_ini_nextsection(strict.get()), nullptr);

  // Leniently every section matches any name: the first holding the key wins.
  IniPtr lenient(vesk_ini_parse(fixture("lenient.ini", text).c_str(), true));
  ASSERT_TRUE(lenient);
  EXPECT_STREQ(vesk_ini_getvalue(lenient.get(), "Audio", "width"), "640");
  EXPECT_STREQ(vesk_ini_getvalue(lenient.get(), nullptr, "volume"), "7");
  EXPECT_EQ(keys(lenient.get(), nullptr), std::vector<std::string>{});  // the leading section has no keys

  // Unlike the iterator, which yields settings, this count takes in every entry of the section.
  int entries = vesk_ini_foreach(
      strict.get(), "video", [](vesk_ini_file*, const char*, const char*, const char*, void*) { return 1; }, nullptr);
  EXPECT_EQ(entries, 4);  // two settings, a blank line and a comment
}

TEST_F(IniFile, ParseErrors) {
  struct Case {
    const char* contents;
    bool lenient;
    bool parses;
    const char* err;  // with %s for the path
  } cases[] = {
      {"k=v\n", false, false, "Parse error at beginning of %s INI file (line 1)!\n"},
      {"\n\n; c\nk=v\n", false, false, "Parse error at beginning of %s INI file (line 4)!\n"},
      {"k=v\n", true, true, ""},
      {"a=1\nnovalue\nb=2\n", true, true, ""},
      {"[s]\nk\r\n", false, false, "Parse error in %s on line 2: end of line before rvalue\n"},
      {"[s]\nk=v\n[unclosed", false, true, "Parse error in %s: end of file reached while in section name.\n"},
      {"[s]\nk=v\ndangling", false, true, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string path = fixture("case" + std::to_string(n++) + ".ini", c.contents);
    // Each capture has to be collected before the next pass of the loop starts another one.
    testing::internal::CaptureStderr();
    IniPtr ini(vesk_ini_parse(path.c_str(), c.lenient));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(static_cast<bool>(ini), c.parses) << c.contents;
    std::string expected = c.err;
    size_t at = expected.find("%s");
    if (at != std::string::npos) expected.replace(at, 2, path);
    EXPECT_EQ(err, expected) << c.contents;
  }

  // The unclosed header still makes a section, without a name; the key
  // without "=" at the end is dropped.
  IniPtr unclosed(vesk_ini_parse(fixture("u.ini", "[s]\nk=v\n[unclosed\nx=1").c_str()));
  // The open header swallows the rest of the file, so x=1 is not a setting, and the nameless
  // section leaves no trace in the output.
  EXPECT_EQ(written(unclosed.get()), "[s]\nk=v \n");
  IniPtr dangling(vesk_ini_parse(fixture("d.ini", "[s]\nk=v\ndangling").c_str()));
  // The dropped key leaves an empty line behind, hence the second newline.
  EXPECT_EQ(written(dangling.get()), "[s]\nk=v \n\n");
}

// A lenient read skips only the bad lines and notes each with its number.
TEST_F(IniFile, LenientReadsSkipBadLinesAndKeepTheRest) {
  using namespace std::string_literals;
  // The s suffix keeps the whole literal; as a plain C string it would end at the first NUL.
  const std::string path = fixture("bad.ini", "a=1\nnovalue\n[s]\nb=2\n[open\nc=3\n[again\n\0=4\nd=5 \0x\ne"s);
  IniPtr ini(vesk_ini_parse(path.c_str(), true));
  ASSERT_TRUE(ini);
  // A NUL byte anywhere in a line makes it bad; it is never saved cut.
  EXPECT_EQ(written(ini.get()), "a=1 \n\n[s]\nb=2 \nc=3 \n\n\n\n");
  std::vector<std::string> bad;
  for (int i = 0; i < vesk_ini_badlinecount(ini.get()); ++i) bad.emplace_back(vesk_ini_badline(ini.get(), i));
  const std::string at = "Parse error in " + path + " on line ";
  EXPECT_EQ(bad, (std::vector<std::string>{at + "2: end of line before rvalue\n",
                                           at + "5: end of line in section name\n",
                                           at + "7: end of line in section name\n",
                                           at + "8: a NUL byte in the line\n", at + "9: a NUL byte in the line\n",
                                           at + "10: end of file before rvalue\n"}));
  // Six lines were bad, so the valid indexes are 0 to 5.
  EXPECT_EQ(vesk_ini_badline(ini.get(), 6), nullptr);

  // Keys, values, comments and headers with a NUL byte: each line is
  // reported once with its number, and the lines around it stay.
  const std::string nul = fixture("nul.ini", "a=1\nerrorLev\0el=ewi\nb=2\0\0\n; x\0y\n[Vi\0deo]\nc=3\n\0\nd=4\n"s);
  IniPtr nulIni(vesk_ini_parse(nul.c_str(), true));
  ASSERT_TRUE(nulIni);
  EXPECT_EQ(written(nulIni.get()), "a=1 \n\n\n\n[Video]\nc=3 \n\nd=4 \n");
  bad.clear();
  for (int i = 0; i < vesk_ini_badlinecount(nulIni.get()); ++i) bad.emplace_back(vesk_ini_badline(nulIni.get(), i));
  const std::string nulAt = "Parse error in " + nul + " on line ";
  EXPECT_EQ(bad, (std::vector<std::string>{nulAt + "2: a NUL byte in the line\n", nulAt + "3: a NUL byte in the line\n",
                                           nulAt + "4: a NUL byte in the line\n", nulAt + "5: a NUL byte in the line\n",
                                           nulAt + "7: a NUL byte in the line\n"}));
}

TEST_F(IniFile, MissingFiles) {
  std::string path = dir + "/absent.ini";
  // A lenient read of an absent file fails and must not create it.
  EXPECT_EQ(vesk_ini_parse(path.c_str(), true), nullptr);
  EXPECT_FALSE(qvtest::fileExists(path));
  IniPtr created(vesk_ini_parse(path.c_str()));  // a strict read creates it
  ASSERT_TRUE(created);
  EXPECT_TRUE(qvtest::fileExists(path));
  EXPECT_EQ(written(created.get()), "");
  // Creating the file does not extend to creating its directories.
  EXPECT_EQ(vesk_ini_parse((dir + "/no/such/dir.ini").c_str()), nullptr);
  EXPECT_EQ(vesk_ini_create((dir + "/no/such/dir.ini").c_str()), nullptr);
}

TEST_F(IniFile, ChangesMarkTheDocumentAndEmptySectionsGo) {
  std::string path = fixture("edit.ini", "[Video]\nWidth=640\n");
  IniPtr ini(vesk_ini_parse(path.c_str()));
  ASSERT_TRUE(ini);
  EXPECT_EQ(vesk_ini_ismodified(ini.get()), 0);
  // The existing entry is found despite the different case and keeps its own spelling, so the file
  // still says Video and Width. Setting a value in an unknown section, as with Sound, adds the
  // section.
  EXPECT_EQ(vesk_ini_setvalue(ini.get(), "video", "WIDTH", "800"), 1);
  EXPECT_EQ(vesk_ini_setvalue(ini.get(), "Sound", "volume", "5"), 1);
  EXPECT_EQ(vesk_ini_setvalue(ini.get(), "Sound", "muted", nullptr), 1);
  EXPECT_EQ(vesk_ini_ismodified(ini.get()), 1);
  // A null path means the file the document belongs to; a successful save clears the modified
  // flag.
  EXPECT_EQ(vesk_ini_write(ini.get(), nullptr), 1);
  EXPECT_EQ(vesk_ini_ismodified(ini.get()), 0);
  EXPECT_EQ(qvtest::readFile(path), "[Video]\nWidth=800 \n[Sound]\nvolume=5 \nmuted= \n");

  EXPECT_EQ(vesk_ini_removeentry(ini.get(), "sound", "nothing"), 0);
  EXPECT_EQ(vesk_ini_removeentry(ini.get(), "sound", "volume"), 1);
  EXPECT_EQ(vesk_ini_removeentry(ini.get(), "sound", "muted"), 1);
  // Returns 0 because the setting is already gone. Its removal also took the empty Sound section
  // along, as the next output shows.
  EXPECT_EQ(vesk_ini_removeentry(ini.get(), "sound", "muted"), 0);
  EXPECT_EQ(written(ini.get()), "[Video]\nWidth=800 \n");

  EXPECT_EQ(vesk_ini_setvalue(nullptr, "a", "b", "c"), 0);
  EXPECT_EQ(vesk_ini_free(nullptr), 0);
}

TEST_F(IniFile, IteratorSetAndRemove) {
  IniPtr ini(vesk_ini_parse(fixture("it.ini", "[A]\na=1\n\nb=2\nc=3\n[B]\nx=9\n[C]\ny=8\n").c_str()));
  ASSERT_TRUE(ini);
  IteratorPtr it(vesk_ini_iterate(ini.get(), "a"));
  ASSERT_TRUE(it);
  EXPECT_EQ(vesk_ini_iteratorset(it.get(), "one"), 1);
  EXPECT_EQ(vesk_ini_ismodified(ini.get()), 0);  // setting through an iterator leaves the flag
  // Removing "a" lands on "b", past the blank line.
  EXPECT_EQ(vesk_ini_iteratorremove(it.get()), 1);
  const char* key = nullptr;
  const char* value = nullptr;
  ASSERT_EQ(vesk_ini_iteratorget(it.get(), &key, &value), 1);
  EXPECT_STREQ(key, "b");
  EXPECT_EQ(vesk_ini_ismodified(ini.get()), 1);
  EXPECT_EQ(vesk_ini_iteratornext(it.get()), 1);
  EXPECT_EQ(vesk_ini_iteratorremove(it.get()), 0);  // "c" was the last setting
  EXPECT_EQ(vesk_ini_iteratorget(it.get(), &key, &value), 0);

  // Removing the only setting of B removes the section; the section cursor
  // that pointed at it moves on to C.
  EXPECT_STREQ(vesk_ini_firstsection(ini.get()), "A");
  EXPECT_STREQ(vesk_ini_nextsection(ini.get()), "B");
  IteratorPtr b(vesk_ini_iterate(ini.get(), "B"));
  // The iterator outlives its section here. Later calls on it must answer 0 and not reach into
  // what was removed.
  EXPECT_EQ(vesk_ini_iteratorremove(b.get()), 0);
  EXPECT_EQ(vesk_ini_iteratorget(b.get(), &key, &value), 0);
  EXPECT_EQ(vesk_ini_iteratornext(b.get()), 0);
  // The cursor already stands on C, the last section, so a step from there gives null.
  EXPECT_EQ(vesk_ini_nextsection(ini.get()), nullptr);
  EXPECT_EQ(written(ini.get()), "[A]\n\nb=2 \n[C]\ny=8 \n");
}

TEST_F(IniFile, TheLeadingSectionStaysWhenItsLastSettingGoes) {
  IniPtr ini(vesk_ini_parse(fixture("lead.ini", "k=v\n[Named]\nx=1\n").c_str(), true));
  ASSERT_TRUE(ini);
  EXPECT_EQ(vesk_ini_removeentry(ini.get(), nullptr, "k"), 1);
  // The unnamed section is not reported by the cursor, and once empty it adds nothing to the
  // output.
  EXPECT_STREQ(vesk_ini_firstsection(ini.get()), "Named");
  EXPECT_EQ(written(ini.get()), "[Named]\nx=1 \n");
}

TEST_F(IniFile, AFailedWriteLeavesTheOldFileWhole) {
  std::string path = fixture("keep.ini", "[Old]\nk=v\n");
  // A file-size limit holds for the whole process, so it is set in a child where it cannot disturb
  // other tests.
  qvtest::ChildResult child = qvtest::runInChild([&] {
    vesk_ini_file* ini = vesk_ini_new(path.c_str(), false);
    // 100000 characters are far more than the 4096 bytes allowed, so the write has to fail
    // partway.
    vesk_ini_setvalue(ini, "New", "key", std::string(100000, 'x').c_str());
    qvtest::limitFileSize(4096);
    int result = vesk_ini_write(ini, nullptr);
    int modified = vesk_ini_ismodified(ini);
    vesk_ini_free(ini);
    // The document must still count as modified after a failed save, since its changes have not
    // reached the disk.
    return result == 0 && modified == 1 ? 0 : 1;
  });
  EXPECT_EQ(child.status, 0);
  EXPECT_NE(child.err.find("INI write(" + path + "): File too large"), std::string::npos) << child.err;
  EXPECT_EQ(qvtest::readFile(path), "[Old]\nk=v\n");
  // No temporary file is left behind.
  EXPECT_EQ(qvtest::listDir(dir), std::vector<std::string>{"keep.ini"});

  // Under a file-size limit the game is not ended by the signal: the save
  // fails with its reason and leaves nothing behind.
  qvtest::ChildResult limited = qvtest::runInChild([&] {
    vesk_ini_file* ini = vesk_ini_new(path.c_str(), false);
    vesk_ini_setvalue(ini, "New", "key", std::string(100000, 'x').c_str());
    // By default this signal ends the process. A child status of 0 therefore shows that the save
    // itself kept the signal from doing so.
    std::signal(SIGXFSZ, SIG_DFL);
    qvtest::setFileSizeLimit(1024);
    int result = vesk_ini_write(ini, nullptr);
    vesk_ini_free(ini);
    return result == 0 ? 0 : 1;
  });
  EXPECT_EQ(limited.status, 0) << limited.err;
  EXPECT_NE(limited.err.find("INI write(" + path + "): File too large"), std::string::npos) << limited.err;
  EXPECT_EQ(qvtest::readFile(path), "[Old]\nk=v\n");
  EXPECT_EQ(qvtest::listDir(dir), std::vector<std::string>{"keep.ini"});

  std::string inMissingDir = dir + "/none/x.ini";
  // Making a document for an unreachable path works; the missing directory shows up at the write.
  IniPtr orphan(vesk_ini_new(inMissingDir.c_str(), false));
  testing::internal::CaptureStderr();
  EXPECT_EQ(vesk_ini_write(orphan.get(), nullptr), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "INI fopen(wb): No such file or directory\n");
}
