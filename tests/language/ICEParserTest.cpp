/*
 * Drives the ICE parser and its preprocessor through error reporting, file naming, class
 * declarations and the search for source files. The parser and the type registry are shared single
 * instances, so the error count, the error stream and the output directory carry over from one
 * call to the next until a reset or a new compiler scope. The fixture opens such a scope for each
 * test, and tests that need a clean parser midway reset it or open another. Whole-file parses read
 * both the source and the two grammar tables from the program folder.
 */
#include "CompilerTestSupport.h"

#include "language/ClassSymbol.h"
#include "language/CompilerError.h"
#include "language/ICEParser.h"
#include "language/Preprocessor.h"
#include "language/SyntaxErrors.h"
#include "language/TypeList.h"
#include "language/GeneralSymbolTable.h"
#include "language/parser/SSLexLexeme.h"
#include "language/parser/SSRef.h"
#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"
#include "util/XMsg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts matches, not lines. The search resumes one character after each hit, so overlapping
// matches count too: "aa" in "aaa" gives 2.
size_t countLines(const std::string& text, const std::string& fragment) {
  size_t count = 0;
  for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++count;
  return count;
}

// Members are built in this order, so the folder and the scope exist before the parser is fetched.
// The reference is bound once: after a reset or inside a second scope, a test must call
// getInstance() again.
struct ParserTest : ::testing::Test {
  ParserTest() { XMsg::loadMessages(); }
  qvtest::ProgramFolder program;
  qvtest::CompilerScope scope;
  ICEParser& parser = *ICEParser::getInstance();
};

}  // namespace

TEST_F(ParserTest, TheEleventhReportedErrorEndsTheParse) {
  parser.setCurrentFile("Vehicles/Foo.ice");
  SSRef<SSLexLexeme> near = SSLexLexeme::create("speed", 5, 10, 12, 3, 40);
  // The limit is the number of reports that return normally. The count of 11 below fixes it at 10,
  // with the next report throwing.
  for (int i = 0; i < kGrammarErrorLimit; ++i) {
    EXPECT_NO_THROW(reportGrammarError(near.get(), kGrammarErrorLimit, "too fast"));
  }
  try {
    reportGrammarError(near.get(), kGrammarErrorLimit, "too fast");
    ADD_FAILURE() << "the eleventh report went on";
  } catch (const CompilerError& error) {
    EXPECT_EQ(error.str(), "Vehicles/Foo.ice(12): too fast (near 'speed')");
  }
  EXPECT_EQ(parser.getErrorCount(), 11);
  // The report that throws still writes its line first, so the stream holds as many lines as the
  // error count.
  EXPECT_EQ(countLines(parser.getErrorStream().str(), "too fast (near 'speed')"), 11u);
}

TEST_F(ParserTest, AFatalReportEndsTheParseAtOnceAfterItsLine) {
  parser.setCurrentFile("Vehicles/Foo.ice");
  EXPECT_THROW(reportGrammarError(nullptr, kFatalErrorLimit, "reopened"), CompilerError);
  EXPECT_EQ(parser.getErrorCount(), 1);
  EXPECT_EQ(parser.getErrorStream().str(), "Vehicles/Foo.ice(0): reopened (near '')\n");
}

TEST_F(ParserTest, TheSourceFileNameAlwaysEndsInIce) {
  // An existing extension is replaced, while a name without one gets .ice appended.
  std::string path = "Vehicles/Foo.pre";
  parser.setCurrentFile(path.c_str());
  EXPECT_STREQ(parser.getSourceFileName(), "Vehicles/Foo.ice");
  parser.setCurrentFile("Foo");
  EXPECT_STREQ(parser.getSourceFileName(), "Foo.ice");
}

TEST_F(ParserTest, TheCurrentClassIsAskedForOnlyInsideAClass) {
  qvtest::AssertRecorder asserts;
  EXPECT_EQ(parser.getCurrentClass(), nullptr);
  EXPECT_TRUE(asserts.fired("mCurrentClass"));
}

TEST_F(ParserTest, ResetWithoutAnInstanceStartsAFreshTypeRegistry) {
  // Removes the fixture's own instance, so the second reset below runs with no parser alive and
  // must still empty the registry. The seven types left are those a new registry starts with.
  ICEParser::reset();
  EXPECT_FALSE(ICEParser::exists());
  TypeList::getInstance()->getUserType("Old", nullptr, nullptr);
  ICEParser::reset();
  EXPECT_EQ(TypeList::getInstance()->find("Old"), nullptr);
  EXPECT_EQ(TypeList::getInstance()->types().size(), 7u);
}

TEST_F(ParserTest, ParsingDeclaresTheClassesOfTheFile) {
  // The base class is written in lower case and the lookup below uses capitals, so both depend on
  // names matching without regard to case.
  std::string source = program.write("Tank.ice", "class Vehicle\nend class\nclass Tank extends vehicle\n  x as integer\nend class\n");
  EXPECT_EQ(parser.parseFile(source.c_str(), (program.path() + "/ICE.dfa").c_str(), (program.path() + "/ICE.llr").c_str()), 0);
  EXPECT_EQ(parser.getErrorCount(), 0) << parser.getErrorStream().str();
  auto tank = dynamic_cast<ClassSymbol*>(parser.getClassTable().find("TANK", false));
  ASSERT_NE(tank, nullptr);
  EXPECT_EQ(tank->getBaseClass(), parser.getClassTable().find("Vehicle", false));
  EXPECT_TRUE(tank->getMembers()->isClosed());
  EXPECT_EQ(parser.getClassTable().count(), 2);
}

TEST_F(ParserTest, DeclarationErrorsEndTheParse) {
  struct Case {
    const char* source;
    const char* message;
  } cases[] = {
      {"class Foo\nend class\nclass FOO\nend class\n", "The class FOO is already defined and cannot be defined again"},
      {"class Foo extends Nothing\nend class\n", "Undefined class Nothing"},
      {"class Foo\n  sub a()\n  end sub\n  sub A()\n  end sub\nend class\n", "The name A is already declared"},
  };
  for (const Case& c : cases) {
    // Each case needs its own scope, or class Foo and the error count of the previous case would
    // still be there.
    qvtest::CompilerScope fresh;
    ICEParser& p = *ICEParser::getInstance();
    std::string source = program.write("Foo.ice", c.source);
    // A declaration error ends the parse but not with a failure code: the result is still 0, and
    // the error shows only in the count and the stream.
    EXPECT_EQ(p.parseFile(source.c_str(), (program.path() + "/ICE.dfa").c_str(), (program.path() + "/ICE.llr").c_str()), 0);
    EXPECT_EQ(p.getErrorCount(), 1) << c.source;
    EXPECT_NE(p.getErrorStream().str().find(c.message), std::string::npos) << p.getErrorStream().str();
  }
}

TEST_F(ParserTest, AMissingTableIsAParserErrorThatCountsNothing) {
  std::string source = program.write("Foo.ice", "class Foo\nend class\n");
  qvtest::AssertRecorder asserts;
  qvtest::LogCapture log("e");
  EXPECT_EQ(parser.parseFile(source.c_str(), "/nowhere/ICE.dfa", (program.path() + "/ICE.llr").c_str()), -2);
  EXPECT_EQ(parser.getErrorCount(), 0);
  EXPECT_TRUE(log.contains("parser error 'SSLex0101e"));
}

// Only the directive, its mark first on the line, chooses the folder: a
// line of program text or a comment whose first word reads "output" does
// not.
TEST_F(ParserTest, OnlyTheOutputDirectiveNamesTheOutputDirectory) {
  struct Case {
    const char* text;
    const char* directory;
  } cases[] = {
      {"#output Build/\n", "Build/"},
      {"#output\n", ""},
      {"#output a\n", "a"},
      {"  \t#output Bin/ \n", "Bin/"},
      {"# \toutput Bin/\n", "Bin/"},
      {"#output <Dir/>\n", "Dir/"},
      {"#output<Dir/>\n", "Dir/"},
      {"#output\tTabbed/\n", "Tabbed/"},
      {"#output Build/\r\n", "Build/"},
      {"#output First/\n#output Second/\n", "Second/"},
      {"#output First/\noutput = 2\n", "First/"},
      {"#OUTPUT Build/\n", ""},
      {"#outputs Build/\n", ""},
      {"#out put Build/\n", ""},
      {"output Build/\n", ""},
      {"   output   Bin/ \n", ""},
      {"output = speed + 1\n", ""},
      {"<output><Dir/>\n", ""},
      {"x = 1 #output Later/\n", ""},
      {"' output Later/\n", ""},
      {"' #output Later/\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    // Without the reset, a case that expects no directory could see the one set by the case before
    // it.
    ICEParser::reset();
    std::string source = program.write("Foo.ice", c.text);
    EXPECT_EQ(preprocess(source.c_str()), source);
    EXPECT_EQ(ICEParser::getInstance()->getOutputDirectory(), c.directory) << c.text;
  }
}

TEST_F(ParserTest, SourcesAreFoundInThePreferencesTheDataFolderAndTheIncludeFolder) {
  std::string inData = program.write("Vehicles/Foo.ice", "x\n");
  std::string found;
  EXPECT_TRUE(sourceFileExists("Vehicles/Foo.ice", &found));
  EXPECT_EQ(found, inData);
  std::string inPrefs = qvtest::writePrefsFile("Vehicles/Foo.ice", "y\n");
  EXPECT_TRUE(sourceFileExists("Vehicles/Foo.ice", &found));
  EXPECT_EQ(found, inPrefs);
  EXPECT_TRUE(sourceFileExists(inData));
  EXPECT_FALSE(sourceFileExists("Vehicles"));  // a folder is no source

  std::string included = program.write("include/Bar.ice", "z\n");
  // Only the file name is kept for the include folder: Scenarios/Bar.ice is found as
  // include/Bar.ice.
  EXPECT_EQ(preprocess("Scenarios/Bar.ice"), included);
  qvtest::LogCapture log("e");
  EXPECT_THROW(preprocess("Scenarios/None.ice"), PreprocessorError);
  EXPECT_TRUE(log.contains("Preprocessor couldn't find '" + program.path() + "/include/None.ice'"));
}
