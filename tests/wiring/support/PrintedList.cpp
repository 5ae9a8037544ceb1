/*
 * Sends lists through files for the wiring tests and gives the printed text a second, independent
 * reading. throughFile prints a list, writes it to a fresh path, loads it with readFile and parses
 * the same text with the Parser below, so a test can compare the written form with the loaded one.
 * readListText starts from text that the test supplies.
 */
#include "wiring/support/PrintedList.h"

#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace qvtest {

namespace {

// A recursive descent parser with one position that moves forward. It keeps a reference to the
// text, which must outlive it. After a false result the term may be half filled and has to be
// thrown away.
class Parser {
public:
  explicit Parser(const std::string& text) : mText(text) {}

  bool parseValue(PrintedTerm& term) {
    skipBlanks();
    if (peek() == '(') return parseList(term);
    if (mText.compare(mPos, 3, "nil") == 0) {
      mPos += 3;
      term.kind = 'n';
      return true;
    }
    // An x opens a string when a quote follows it directly; that form holds the characters as
    // pairs of hex digits.
    if (peek() == '"' || (peek() == 'x' && mPos + 1 < mText.size() && mText[mPos + 1] == '"')) {
      term.kind = 's';
      return parseString(term.text);
    }
    if (peek() == '-' || std::isdigit(static_cast<unsigned char>(peek()))) {
      term.kind = 'i';
      const size_t start = mPos++;
      while (std::isdigit(static_cast<unsigned char>(peek()))) ++mPos;
      term.text = mText.substr(start, mPos - start);
      return true;
    }
    return false;
  }
  bool atEnd() {
    skipBlanks();
    return mPos >= mText.size();
  }

private:
  char peek() const { return mPos < mText.size() ? mText[mPos] : '\0'; }
  void skipBlanks() {
    while (mPos < mText.size() && std::isspace(static_cast<unsigned char>(mText[mPos]))) ++mPos;
  }
  bool parseList(PrintedTerm& term) {
    term.kind = 'l';
    ++mPos;
    skipBlanks();
    // "()" gives a list without terms, of kind 'l', whereas nil gives kind 'n'.
    if (peek() == ')') {
      ++mPos;
      return true;
    }
    for (;;) {
      PrintedTerm inner;
      skipBlanks();
      // A name is a run of graphic characters followed by " => ".
      const size_t arrow = mText.find(" => ", mPos);
      const size_t stop = mText.find_first_of(" \n(),\"", mPos);
      // The arrow must be the first stop character from here, or it belongs to something later. In
      // (a => 1) both searches end at the blank after a; in ("x => y") the quote stops the search
      // first, so the term has no name.
      if (arrow != std::string::npos && arrow == stop) {
        inner.name = mText.substr(mPos, arrow - mPos);
        mPos = arrow + 4;
      }
      if (!parseValue(inner)) return false;
      term.terms.push_back(inner);
      skipBlanks();
      // A comma demands another value, so "(1,)" is refused.
      if (peek() == ',') {
        ++mPos;
        continue;
      }
      if (peek() != ')') return false;
      ++mPos;
      return true;
    }
  }
  // A string may come in pieces joined by " & ": "ab" & x"0A" gives a, b and a line feed. A quoted
  // piece ends at the next quote, as there is no escape.
  bool parseString(std::string& out) {
    for (;;) {
      if (peek() == 'x') {
        mPos += 2;
        while (peek() != '"') {
          if (mPos + 1 >= mText.size()) return false;
          out += static_cast<char>(std::strtol(mText.substr(mPos, 2).c_str(), nullptr, 16));
          mPos += 2;
        }
        ++mPos;
      } else {
        ++mPos;
        const size_t close = mText.find('"', mPos);
        if (close == std::string::npos) return false;
        out += mText.substr(mPos, close - mPos);
        mPos = close + 1;
      }
      if (mText.compare(mPos, 3, " & ") != 0) return true;
      mPos += 3;
    }
  }

  const std::string& mText;
  size_t mPos = 0;
};

std::string freshPath() {
  // The counter runs on across tests while the folder changes with the home directory, so no file
  // name is used twice in a run.
  static int count = 0;
  static std::string folder;
  static std::string home;
  if (home != homeDir()) {  // a new test: a new folder
    home = homeDir();
    folder = makeTempDir("wiringlists");
  }
  return folder + "/list" + std::to_string(++count) + ".lst";
}

}  // namespace

const PrintedTerm* PrintedTerm::find(const std::string& termName) const {
  for (const PrintedTerm& term : terms) {
    if (term.name == termName) return &term;
  }
  return nullptr;
}

std::string PrintedTerm::signature() const {
  std::string text;
  for (const PrintedTerm& term : terms) {
    if (!text.empty()) text += ' ';
    text += term.name + ":" + term.kind;
  }
  return text;
}

PrintedTerm parsePrinted(const std::string& text) {
  PrintedTerm root;
  Parser parser(text);
  // Text left over after the first value is a failure too. The caller then gets a fresh nil term
  // rather than the part that was parsed.
  if (!parser.parseValue(root) || !parser.atEnd()) {
    ADD_FAILURE() << "cannot parse the printed list:\n" << text;
    return PrintedTerm();
  }
  return root;
}

ListFile throughFile(const Kintrovash::List& list) {
  ListFile file;
  file.path = freshPath();
  std::ostringstream printed;
  EXPECT_TRUE(list.print(printed)) << "a term name does not read back";
  file.text = printed.str();
  EXPECT_TRUE(writeFile(file.path, file.text + "\n"));
  // The reader keeps its error stream: one that outlives every read.
  static std::ostringstream errors;
  // The stream is shared by all calls, so messages of an earlier read are cleared first.
  errors.str("");
  // An empty list prints as nil, which a list file reads as no value.
  const bool read = file.list.readFile(file.path, errors);
  if (file.text != "nil") {
    EXPECT_TRUE(read) << file.text << "\n" << errors.str();
  }
  file.errors = errors.str();
  file.printed = parsePrinted(file.text);
  return file;
}

Kintrovash::List readListText(const std::string& text) {
  const std::string path = freshPath();
  EXPECT_TRUE(writeFile(path, text));
  Kintrovash::List list;
  static std::ostringstream errors;
  errors.str("");
  // Unlike throughFile, this makes no exception for nil.
  EXPECT_TRUE(list.readFile(path, errors)) << text << "\n" << errors.str();
  return list;
}

}  // namespace qvtest
