/*
 * Runs whole compiles and judges them by three results: the success flag, the error text and the
 * files left on disk. A test writes its source under the preferences folder, calls compile() with
 * a path relative to that folder, and then looks for the .vmf file or reads the class back through
 * compiledMembers(). The parser is one shared instance, so some tests compile again after a
 * failure to show that no errors carry over. The last tests call the static helpers for
 * identifiers and output paths directly.
 */
#include "CompilerTestSupport.h"

#include "language/ClassSymbol.h"
#include "language/ClassSymbolTable.h"
#include "language/GeneralSymbolTable.h"
#include "language/HeapTracker.h"
#include "language/ICECompiler.h"
#include "language/ICEParser.h"
#include "language/TypeList.h"
#include "language/VMFCache.h"
#include "language/VMFClass.h"
#include "language/VarSymbol.h"
#include "support/FileFaults.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Has a private member between two public ones, so the IDs read back show whether private members
// are kept out of the public numbering.
const char kTank[] =
    "' A tank\n"
    "class Tank\n"
    "  speed as float\n"
    "  private fuel as integer\n"
    "  name as string\n"
    "end class\n";

struct Compile {
  bool ok;
  std::string errors;
};

Compile compile(const std::string& source) {
  ICECompiler compiler;
  // A marker, so a test can tell whether the compiler wrote to the string: after a success it must
  // still be there.
  std::string errors = "untouched";
  bool ok = compiler.compile(source, errors);
  return {ok, errors};
}

// Counts only lines closed by a line end; text after the last one is left out, so "a\nb" gives
// just "a".
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// A directory that cannot be opened gives an empty list. The names come in no fixed order, so
// callers compare the count or sort first.
std::vector<std::string> filesIn(const std::string& directory) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(directory.c_str())) {
    while (dirent* entry = ::readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
  }
  return names;
}

// The member names of a compiled class, read back through a fresh cache.
std::vector<std::string> compiledMembers(const std::string& className) {
  // The scope sets the parser up afresh, so the class has to come from its compiled file and not
  // from what an earlier compile left in memory.
  qvtest::CompilerScope scope;
  ClassSymbol* cls = ICEParser::getInstance()->getClassTable().findExternalClass(className);
  std::vector<std::string> names;
  // A class that is not found gives an empty list, which fails the caller's comparison.
  if (!cls) return names;
  for (Symbol* member : *cls->getMembers()) names.push_back(member->getName() + "#" + std::to_string(member->getID()));
  return names;
}

// The program folder is a member, so each test gets a new one before its body runs.
struct CompilerTest : ::testing::Test {
  qvtest::ProgramFolder program;
  std::string prefs = qvtest::prefsDir();
};

}  // namespace

TEST_F(CompilerTest, TheTablesAreThoseOfTheProgramDirectory) {
  ICECompiler compiler;
  EXPECT_EQ(compiler.getLexerTablePath(), program.path() + "/ICE.dfa");
  EXPECT_EQ(compiler.getParserTablePath(), program.path() + "/ICE.llr");
}

TEST_F(CompilerTest, ACompiledClassIsWrittenBesideItsSourceAndReadsBack) {
  qvtest::writePrefsFile("Vehicles/Tank.ice", kTank);
  Compile result = compile("Vehicles/Tank.ice");
  ASSERT_TRUE(result.ok) << result.errors;
  // A successful compile leaves the caller's string as it was.
  EXPECT_EQ(result.errors, "untouched");
  EXPECT_TRUE(qvtest::fileExists(prefs + "/Vehicles/Tank.vmf"));
  // The source and the compiled class; a third entry would be a leftover temporary file.
  EXPECT_EQ(filesIn(prefs + "/Vehicles").size(), 2u);
  // Public members take the lowest IDs; private ones are not read back.
  EXPECT_EQ(compiledMembers("Tank"), (std::vector<std::string>{"speed#0", "name#1"}));
  EXPECT_EQ(HeapTracker::trackedCount(), 0u);
}

TEST_F(CompilerTest, AnOutputLineChoosesAFolderOfTheProgramDirectory) {
  qvtest::writePrefsFile("Vehicles/Tank.ice", std::string("#output Build/\n") + kTank);
  // The output folder has to exist before the compile, which does not create it.
  qvtest::makeParentDirs(program.path() + "/Build/");
  Compile result = compile("Vehicles/Tank.ice");
  ASSERT_TRUE(result.ok) << result.errors;
  EXPECT_TRUE(qvtest::fileExists(program.path() + "/Build/Tank.vmf"));
  EXPECT_FALSE(qvtest::fileExists(prefs + "/Vehicles/Tank.vmf"));
}

// A member named output, declared at the start of its line, is program
// text: the class is written beside its source, not into a folder "as".
TEST_F(CompilerTest, AMemberNamedOutputChoosesNoFolder) {
  qvtest::writePrefsFile("Vehicles/Probe.ice",
                         "class Probe\n"
                         "output as integer\n"
                         "  sub emit()\n"
                         "output = output + 1\n"
                         "  end sub\n"
                         "end class\n");
  Compile result = compile("Vehicles/Probe.ice");
  ASSERT_TRUE(result.ok) << result.errors;
  EXPECT_TRUE(qvtest::fileExists(prefs + "/Vehicles/Probe.vmf"));
  std::vector<std::string> programFiles = filesIn(program.path());
  // Directory order is not fixed, so the names are sorted before the exact comparison.
  std::sort(programFiles.begin(), programFiles.end());
  EXPECT_EQ(programFiles, (std::vector<std::string>{"ICE.dfa", "ICE.llr", "icered.txt", "text"}));
}

TEST_F(CompilerTest, OutputFoldersOutsideTheProgramDirectoryAreRefused) {
  // The lines try a step up, an absolute path, a path that goes down one folder and up two, the
  // same idea with backslashes and loose spacing, and a null character. The last needs its length
  // of 12 given, or the string would end at the null after 9 characters.
  for (const std::string& line : {std::string("#output ../Escaped/"), std::string("#output /tmp/"),
                                 std::string("#output Build/../../x/"), std::string("  # output <..\\x\\>"),
                                 std::string("#output a\0b/", 12)}) {
    qvtest::writePrefsFile("Vehicles/Tank.ice", line + "\n" + kTank);
    Compile result = compile("Vehicles/Tank.ice");
    EXPECT_FALSE(result.ok) << line;
    std::vector<std::string> errors = linesOf(result.errors);
    // Exactly one error: the compile stops at the folder and does not go on to report on the
    // class.
    ASSERT_EQ(errors.size(), 1u) << result.errors;
    EXPECT_NE(errors[0].find("must be a folder inside the game's folder"), std::string::npos) << errors[0];
    EXPECT_FALSE(qvtest::fileExists(prefs + "/Vehicles/Tank.vmf"));
  }
}

TEST_F(CompilerTest, ASourceWithoutItsClassReportsItOnce) {
  std::string path = qvtest::writePrefsFile("Vehicles/Foo.ice", "class Bar\nend class\n");
  Compile result = compile("Vehicles/Foo.ice");
  EXPECT_FALSE(result.ok);
  std::vector<std::string> errors = linesOf(result.errors);
  ASSERT_EQ(errors.size(), 1u);
  // The class wanted comes from the file name, so Foo.ice must declare Foo; Bar alone does not do.
  // The message carries the full path of the source.
  EXPECT_EQ(errors[0], path + ": cannot find the class Foo");
  EXPECT_FALSE(qvtest::fileExists(prefs + "/Vehicles/Foo.vmf"));

  // The next compile starts from nothing.
  qvtest::writePrefsFile("Vehicles/Tank.ice", kTank);
  EXPECT_TRUE(compile("Vehicles/Tank.ice").ok);
  // A compile that succeeds after a failed one must find neither the old count nor the old text in
  // the shared parser.
  EXPECT_EQ(ICEParser::getInstance()->getErrorCount(), 0);
  EXPECT_EQ(ICEParser::getInstance()->getErrorStream().str(), "");
}

TEST_F(CompilerTest, SourcesThatCannotBeFoundOrNamedAreRefused) {
  qvtest::LogCapture log("e");
  Compile missing = compile("Vehicles/Nowhere.ice");
  EXPECT_FALSE(missing.ok);
  // The path reported is the one in the include folder, not the one under Vehicles that was asked
  // for.
  EXPECT_EQ(missing.errors, "Couldn't open file '" + program.path() + "/include/Nowhere.ice'\n");
  EXPECT_TRUE(log.contains("Preprocessor couldn't find '" + program.path() + "/include/Nowhere.ice'"));

  // 9 characters of folder, 247 of name and 4 of extension make 260, past the limit of 255 that
  // the message states.
  std::string longName = "Vehicles/" + std::string(247, 'a') + ".ice";
  ASSERT_EQ(longName.size(), 260u);
  Compile tooLong = compile(longName);
  EXPECT_FALSE(tooLong.ok);
  EXPECT_EQ(tooLong.errors, "The source path " + longName + " is longer than 255 characters\n");
}

TEST_F(CompilerTest, ASourceFoundInTheIncludeFolderIsTheOneParsed) {
  program.write("include/Tank.ice", kTank);
  // The source lies in the include folder, but the class is still written under the path asked
  // for, so Vehicles must exist.
  qvtest::makeParentDirs(prefs + "/Vehicles/");
  Compile result = compile("Vehicles/Tank.ice");
  ASSERT_TRUE(result.ok) << result.errors;
  EXPECT_TRUE(qvtest::fileExists(prefs + "/Vehicles/Tank.vmf"));
}

TEST_F(CompilerTest, AFailedCompileLeavesTheOldClassFileWhole) {
  const std::string old = "the class compiled before";
  // Stands in for an earlier result. Its bytes are compared after each failure, so a compile that
  // opened the target and then failed would show.
  std::string target = qvtest::writePrefsFile("Vehicles/Tank.vmf", old);
  struct Case {
    const char* why;
    std::string source;
    const char* error;
  } cases[] = {
      {"an error in the source", "class Tank\n  x as Nothing\nend class\n", "Undefined class Nothing"},
      {"a member too long for its record", "class Tank\n  " + std::string(300, 'm') + " as integer\nend class\n",
       "the compiled class Vehicles/Tank.vmf could not be written: no system error; a value does not fit its field"},
      {"a class past the file size limit", kTank,
       "the compiled class Vehicles/Tank.vmf could not be written: File too large\n"},
  };
  for (const Case& c : cases) {
    qvtest::writePrefsFile("Vehicles/Tank.ice", c.source);
    const bool limited = c.source == kTank;
    // The limit is set after the source is written and lifted before the checks, so only the
    // compile itself runs into it. 16 bytes are too few for the compiled class.
    if (limited) qvtest::limitFileSizeForNow(16);
    Compile result = compile("Vehicles/Tank.ice");
    if (limited) qvtest::liftFileSizeLimit();
    EXPECT_FALSE(result.ok) << c.why;
    EXPECT_NE(result.errors.find(c.error), std::string::npos) << result.errors;
    EXPECT_EQ(qvtest::readFile(target), old) << c.why;
    // The source and the old class.
    EXPECT_EQ(filesIn(prefs + "/Vehicles").size(), 2u) << c.why;  // no temporary file left
  }

  // A folder that does not exist cannot take the class.
  qvtest::writePrefsFile("Vehicles/Tank.ice", std::string("#output Missing/\n") + kTank);
  // No earlier error is involved here: the source is valid and only the write fails, because the
  // folder is absent.
  Compile result = compile("Vehicles/Tank.ice");
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.errors.find("Missing/Tank.vmf could not be written: No such file or directory"), std::string::npos)
      << result.errors;
}

TEST_F(CompilerTest, ThePublicInterfaceMayOnlyUsePublicClasses) {
  qvtest::writePrefsFile("Vehicles/Tank.ice",
                         "class Engine\nend class\n"
                         "class Tank\n  private spare as Engine\n  motor as Engine\nend class\n");
  Compile result = compile("Vehicles/Tank.ice");
  EXPECT_FALSE(result.ok);
  // Only motor is named. The member spare has the same type but is private, so it is not part of
  // the interface; the second source keeps spare alone and compiles.
  EXPECT_EQ(result.errors, "The public member motor of class Tank uses the private class Engine\n");

  qvtest::writePrefsFile("Vehicles/Tank.ice", "class Engine\nend class\nclass Tank\n  private spare as Engine\nend class\n");
  EXPECT_TRUE(compile("Vehicles/Tank.ice").ok);
}

TEST_F(CompilerTest, ClassesFromCompiledFilesCanBeExtendedAndUsed) {
  qvtest::writePrefsFile("Vehicles/Vehicle.ice", "class Vehicle\n  speed as float\nend class\n");
  ASSERT_TRUE(compile("Vehicles/Vehicle.ice").ok);
  qvtest::writePrefsFile("Vehicles/Tank.ice", "class Tank extends Vehicle\n  armour as integer\nend class\n");
  Compile result = compile("Vehicles/Tank.ice");
  ASSERT_TRUE(result.ok) << result.errors;
  // The number continues after the base class: speed of Vehicle holds 0, so armour gets 1. The
  // list has only the class's own members, which is why speed is absent.
  EXPECT_EQ(compiledMembers("Tank"), (std::vector<std::string>{"armour#1"}));

  // A file under the class's name that holds another class.
  qvtest::makeParentDirs(prefs + "/Include/");
  // Renaming the file does not change the class stored in it, so Wrong.vmf still holds Vehicle and
  // a search for Wrong must not accept it.
  ASSERT_EQ(std::rename((prefs + "/Vehicles/Vehicle.vmf").c_str(), (prefs + "/Include/Wrong.vmf").c_str()), 0);
  qvtest::writePrefsFile("Vehicles/Radar.ice", "class Radar\n  w as Wrong\nend class\n");
  qvtest::LogCapture log("e");
  Compile wrong = compile("Vehicles/Radar.ice");
  EXPECT_FALSE(wrong.ok);
  EXPECT_NE(wrong.errors.find("Undefined class Wrong"), std::string::npos) << wrong.errors;
}

TEST_F(CompilerTest, SyntaxErrorsAreCountedAndTheParseGoesOn) {
  qvtest::writePrefsFile("Vehicles/Tank.ice", "class Tank\n  speed as\n  fuel as integer\n  + )\nend class\n");
  Compile result = compile("Vehicles/Tank.ice");
  EXPECT_FALSE(result.ok);
  std::vector<std::string> errors = linesOf(result.errors);
  ASSERT_EQ(errors.size(), 2u) << result.errors;
  EXPECT_NE(errors[0].find("Tank.ice(2): expected "), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("but found EOL"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("Tank.ice(4): "), std::string::npos) << errors[1];
}

// The name is changed in place. "2 fast!" shows several rules at once: a leading digit gets "My"
// in front, the space becomes an underscore and the final "!" is dropped, giving "My2_fast". Names
// with nothing usable become "Unknown". Keywords, in whatever case, and the two names with
// "systemobject" in them get a 1 at the end.
TEST(ICECompiler, MakeIdentifier) {
  struct Case {
    const char* name;
    const char* identifier;
  } cases[] = {
      {"", "Unknown"},
      {"my car", "my_car"},
      {"2 fast!", "My2_fast"},
      {"Speedy", "Speedy"},
      {"If", "If1"},
      {"class", "class1"},
      {"MySystemObject", "MySystemObject1"},
      {"generalsystemobjectX", "generalsystemobjectX1"},
      {"!!!", "Unknown"},
      {"__a b__", "__a_b__"},
      {"Zoë", "Zo"},
  };
  for (const Case& c : cases) {
    std::string name = c.name;
    ICECompiler::makeIdentifier(name);
    EXPECT_EQ(name, c.identifier) << c.name;
  }
}

TEST(ICECompiler, OutputPaths) {
  // With no folder chosen the class keeps the source's path and only the extension changes; a name
  // without an extension gets one added. A chosen folder counts from the program directory, and
  // the source's own folder is dropped.
  EXPECT_EQ(ICECompiler::outputPath("Vehicles/Foo.ice", ""), "Vehicles/Foo.vmf");
  EXPECT_EQ(ICECompiler::outputPath("Vehicles/Foo.ice", "Build/"), ICECompiler::programDirectory() + "/Build/Foo.vmf");
  EXPECT_EQ(ICECompiler::outputPath("Foo", ""), "Foo.vmf");
  // Two dots matter only as a whole path step: "a..b/" is an ordinary name and passes, while
  // "a/../../" goes down one and up two and is refused. A leading backslash is refused like a
  // leading slash.
  for (const char* inside : {"", "Build/", "a/b/", "a..b/", "./x/"}) EXPECT_TRUE(ICECompiler::isInsideOutputDirectory(inside)) << inside;
  for (const char* outside : {"/abs/", "../x/", "a/../../", "..", "\\x"}) EXPECT_FALSE(ICECompiler::isInsideOutputDirectory(outside)) << outside;
}

TEST_F(CompilerTest, AnEmptySourceIsACompileErrorNotAnAssertion) {
  qvtest::writePrefsFile("Vehicles/Empty.ice", "");
  Compile result = compile("Vehicles/Empty.ice");
  EXPECT_FALSE(result.ok);
  // Both the marker and an empty string are ruled out, so the failure must come with a message of
  // its own.
  EXPECT_NE(result.errors, "untouched");
  EXPECT_NE(result.errors, "");
}
