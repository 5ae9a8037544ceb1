#ifndef QV_TEMPLATE_LISTLINES_H
#define QV_TEMPLATE_LISTLINES_H

// Where the terms of a list document stand in its text: the line of each
// top-level term, and the line of each term of a top-level term whose value
// is a list (a wiring document's components and wires). Messages about a
// document name these lines, as the compiler names the lines of a source.

#include "template/Kintrovash.h"

#include <map>
#include <string>
#include <vector>

class ListLines {
public:
  // Reads the text of a list document; a text that is no list gives no
  // lines.
  explicit ListLines(const std::string& text);

  // The line (from 1) of the top-level term, or 0.
  int termLine(const std::string& name) const;
  // The line of the index-th (from 0) term of the top-level term, or 0.
  int entryLine(const std::string& name, size_t index) const;

  // The lines as a list a template reads: (file => "NAME.wst", lines =>
  // (name => 3, ...), entries => (components => (9, 57), wires => (...))).
  Kintrovash::List toList(const std::string& fileName) const;

private:
  std::vector<std::string> mOrder;  // the top-level terms, in document order
  std::map<std::string, int> mTermLines;
  std::map<std::string, std::vector<int>> mEntryLines;
};

// A template's message "Level N warning: FILE(LINE): text" with its place
// first, "FILE(LINE): Level N warning: text", as the compiler writes its
// messages; every other line as it is.
std::string placeFirst(const std::string& messages);

#endif
