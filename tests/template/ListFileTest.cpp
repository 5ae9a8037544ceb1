/*
 * Checks that lists survive being printed, written to a file and read back, and that input or
 * lists outside the list file syntax are refused. The fixture's helpers wrap the embedding
 * interface: read() loads a file with fresh messages, printed() expects success, and roundTrip()
 * compares the printings before and after a read. Later tests do the same from inside templates
 * with writelist and readlist, and finally with both template and list file coming out of a pak
 * archive.
 */
#include "LanguageTest.h"

#include "assets/AssetTree.h"
#include "pakbuild/PakWriter.h"

#include <sys/stat.h>

namespace {

using qvtest::LanguageTest;

class ListFileTest : public LanguageTest {
protected:
  // Reads a list file through the embedding interface.
  bool read(const std::string& name, Kintrovash::List& list) {
    // Cleared first so that the messages a test looks at belong to the latest read.
    mErr.str("");
    return list.readFile(name, mErr);
  }
  std::string printed(const Kintrovash::List& list) {
    std::ostringstream out;
    EXPECT_TRUE(list.print(out));
    return out.str();
  }
  // Prints, writes and reads back a list; returns the second printing.
  std::string roundTrip(const Kintrovash::List& list) {
    // The comparison is between two printings, not between cells, so a difference that the printed
    // form does not show goes unnoticed.
    std::string first = printed(list);
    file("lists/round.lst", first);
    Kintrovash::List back;
    EXPECT_TRUE(read("lists/round.lst", back)) << first << mErr.str();
    // A read can succeed and still report something, such as an oversized token, so the messages
    // must be empty too.
    EXPECT_EQ(mErr.str(), "") << first;
    std::string second = printed(back);
    EXPECT_EQ(second, first);
    return second;
  }
};

TEST_F(ListFileTest, IndentedForm) {
  Kintrovash::List parts;
  parts.addInt("wheel", 4);
  parts.addInt("gun", 1);
  Kintrovash::List vehicle;
  vehicle.addString("name", "Buggy");
  vehicle.addList("parts", parts);
  vehicle.addString("code", "\n");
  // The sublist makes the outer list spread over lines with four blanks of indent, while parts,
  // which has no sublist, stays on one line. The line feed has no plain form in a string and is
  // written as hexadecimal.
  EXPECT_EQ(printed(vehicle),
            "(\n"
            "    name => \"Buggy\",\n"
            "    parts => (wheel => 4, gun => 1),\n"
            "    code => x\"0A\"\n"
            ")");
  Kintrovash::List flat;
  flat.addString("s", "a\tb");
  flat.addInt(-3);
  // A tab inside a string splits it into pieces joined by &.
  EXPECT_EQ(printed(flat), "(s => \"a\" & x\"09\" & \"b\", -3)");
}

TEST_F(ListFileTest, RoundTrips) {
  Kintrovash::List inner;
  inner.addString("quote", "say \"hi\"");
  inner.addString("tabs", "\tx\t");
  Kintrovash::List deeper;
  // The smallest int is written as a subtraction because 2147483648 does not fit an int.
  deeper.addInt("n", -2147483647 - 1);
  deeper.addChar("c", '"');
  inner.addList("deeper", deeper);
  Kintrovash::List outer;
  outer.addString("long", std::string(250, 'q'));
  outer.addString("binary", std::string("\0\x01\xff", 3));
  outer.addList("inner", inner);
  outer.addList("empty", Kintrovash::List());
  outer.addString("", "unnamed is refused below");
  // This list leaves out the term with the empty name that outer has, so it can be printed and
  // read back.
  Kintrovash::List document;
  document.addString("long", std::string(250, 'q'));
  document.addList("inner", inner);
  document.addString("blank", "");
  document.addInt(7);
  std::string text = roundTrip(document);
  // The 250 characters are printed as pieces of 98, 98 and 54. A piece of 99 would already draw
  // the lexer's oversized token message when read back, and roundTrip would fail on it.
  EXPECT_NE(text.find("\"" + std::string(98, 'q') + "\" & \""), std::string::npos);
  // An empty name cannot be read back: the list is not printed.
  std::ostringstream refused;
  EXPECT_FALSE(outer.print(refused));
  // A refused list leaves the stream untouched, with no half-written text.
  EXPECT_EQ(refused.str(), "");
  Kintrovash::List spaced;
  // A tag with a blank inside would not read back as one name.
  spaced.addInt("two words", 1);
  EXPECT_FALSE(spaced.print(refused));
}

TEST_F(ListFileTest, ReadingConstantExpressions) {
  // ok is the result expected of the read. When it is false, an empty printed text means that the
  // failure must be reported as an unreadable file, and "nil" that this message must be absent. A
  // value that is no list can still be read successfully, as 3 + 4 is with 7.
  struct Case {
    const char* text;
    bool ok;
    const char* printed;
  } cases[] = {
      {"(a => 1, b => \"x\")", true, "(a => 1, b => \"x\")"},
      {"** a comment\n(a =>\n 1, ** more\n b => 2 + 3)\n", true, "(a => 1, b => 5)"},
      {"(a => 1) + 2", false, ""},
      {"3 + 4", true, "7"},
      {"nil", false, "nil"},
      {"(a => 1, b => 2", false, ""},
      {"(a => 1) (b", false, ""},
      {"(a => 1) extra", false, ""},
      {"(a => somename)", false, ""},
      {"", false, ""},
      // The forms the wiring documents' page teaches: () is no list, nil
      // is the empty one, one unnamed value in parentheses is that value,
      // ' delimits a string as " does.
      {"(events => ())", false, ""},
      {"(events => nil, range => (\"0\", \"1\"))", true, "(events => nil, range => (\"0\", \"1\"))"},
      {"(events => (\"Tick\"), more => (name => \"Tick\"))", true, "(events => \"Tick\", more => (name => \"Tick\"))"},
      {"(d => 'say \"hi\"' ** a note\n)", true, "(d => \"say \" & x\"22\" & \"hi\" & x\"22\")"},
  };
  for (const Case& c : cases) {
    // Each case overwrites the same file, so the loop relies on list files being read anew every
    // time.
    file("lists/case.lst", c.text);
    Kintrovash::List list;
    EXPECT_EQ(read("lists/case.lst", list), c.ok) << c.text;
    if (c.ok) {
      std::ostringstream out;
      // printValue keeps nested lists on one line, unlike List::print, which would indent them as
      // in IndentedForm.
      kint::printValue(list.head().get(), out);
      EXPECT_EQ(out.str(), c.printed) << c.text;
    } else {
      bool reported = mErr.str().find("Can't read file lists/case.lst.") != std::string::npos;
      EXPECT_EQ(reported, c.printed[0] == '\0') << c.text << mErr.str();  // nil is read, and is no list
      EXPECT_TRUE(list.empty()) << c.text;
    }
  }
  // Reading list files adds nothing to the file dictionary, where a cached first case would have
  // answered for the later ones.
  EXPECT_EQ(kint::fileDictSize(), 0u);
  file("lists/case.lst", "(a => 1) extra");
  Kintrovash::List list;
  read("lists/case.lst", list);
  EXPECT_NE(mErr.str().find("Extraneous information"), std::string::npos);
  file("lists/case.lst", "(a => 1) + 2");
  read("lists/case.lst", list);
  EXPECT_NE(mErr.str().find("Non-constant expression"), std::string::npos);
}

TEST_F(ListFileTest, FileNames) {
  std::string path = file("lists/parts.lst", "(wheel => 4)");
  Kintrovash::List list;
  EXPECT_TRUE(read("lists/parts.lst", list));
  EXPECT_TRUE(read(path, list));  // an absolute path is a file-system path
  file("parts.lst", "(wheel => 4)");
  // The file exists at the root of the program directory, yet the read fails: a name without a
  // directory part is not looked up there.
  EXPECT_FALSE(read("parts.lst", list));
  EXPECT_NE(mErr.str().find("unable to open file \"parts.lst\"."), std::string::npos);
  EXPECT_FALSE(read("lists/none.lst", list));
  // A file that appears later is read then: nothing of the failed read stays.
  file("lists/none.lst", "(late => 1)");
  EXPECT_TRUE(read("lists/none.lst", list));
}

TEST_F(ListFileTest, TemplatesReadAndWriteLists) {
  // Written just to create the lists directory, since file() makes the parent directories and
  // writelist needs this one to exist.
  file("lists/keep", "");
  std::string target = mFiles->root() + "/lists/out.lst";
  std::string text = "% writelist(\"" + target + "\", (name => \"Buggy\", parts => (wheel => 4)));\n"
                     "% LOCAL back; back := readlist(\"" + target + "\");\n"
                     "&(back.name) &(back.parts.wheel)\n";
  EXPECT_EQ(output(text), "Buggy 4\n");
  EXPECT_EQ(qvtest::readFile(target), "(\n    name => \"Buggy\",\n    parts => (wheel => 4)\n)");
  std::string refused = "% writelist(\"" + target + "\", tcons(5, 1, nil));\n";
  EXPECT_EQ(run(templateFile(refused)), -1);
  EXPECT_NE(mErr.str().find("can't be read back"), std::string::npos);
  // The refusal comes before the target is touched, so the file still holds the list written by
  // the first template.
  EXPECT_EQ(qvtest::readFile(target), "(\n    name => \"Buggy\",\n    parts => (wheel => 4)\n)");
  std::string badPath = "% writelist(\"/nonexistent-dir/x.lst\", (a => 1));\n";
  EXPECT_EQ(run(templateFile(badPath)), -1);
  EXPECT_NE(mErr.str().find("Can't write to file \"/nonexistent-dir/x.lst\""), std::string::npos);
  // In a template a missing list file gives nil and the run goes on, while List::readFile returns
  // false for it.
  EXPECT_EQ(output("&isnil(readlist(\"lists/missing.lst\"))\n"), "1\n");
}

}  // namespace

namespace {

// Game files from pak archives through the asset layer.
class PakFiles : public kint::SourceFileProvider {
public:
  std::unique_ptr<kint::SourceFile> findGameFile(const std::string& name) override {
    RCPtr<AssetFileEntry> found = mTree.find(name);
    return found ? kint::makeAssetSourceFile(found) : nullptr;
  }
  // File-system paths find nothing here, so whatever the run reads must come from the archive.
  std::unique_ptr<kint::SourceFile> findFilesystemFile(const std::string&) override { return nullptr; }

private:
  AssetTree mTree;
};

TEST_F(ListFileTest, TemplatesAndListsFromArchives) {
  std::string pak = qvtest::prefsDir() + "/modules/text.pak";
  ::mkdir((qvtest::prefsDir() + "/modules").c_str(), 0755);
  PakWriter writer;
  std::string error;
  // The first line ends in a carriage return and line feed, and the expected output has the line
  // feed alone.
  ASSERT_TRUE(writer.addFile("text/gen.mac", "first\r\nsecond\n% LOCAL l := readlist(\"text/parts.lst\");\n"
                                               "&(l.wheel) wheels\nlast\n",
                             error))
      << error;
  ASSERT_TRUE(writer.addFile("text/parts.lst", "(wheel => 4)", error)) << error;
  ASSERT_TRUE(writer.write(pak, error)) << error;
  // Created after the archive is on disk, so that its asset tree can find it.
  PakFiles files;
  kint::setSourceFileProvider(&files);
  EXPECT_EQ(run("text/gen.mac"), 0) << mErr.str();
  EXPECT_EQ(mOut.str(), "first\nsecond\n4 wheels\nlast\n");
  // files is a local object, so the fixture's provider is put back before it goes away. TearDown
  // clears the file dictionary before it resets the provider.
  kint::setSourceFileProvider(mFiles.get());
}

}  // namespace
