#ifndef QV_TESTS_WIRING_SUPPORT_PRINTEDLIST_H
#define QV_TESTS_WIRING_SUPPORT_PRINTEDLIST_H

#include "template/Kintrovash.h"

#include <string>
#include <vector>

namespace qvtest {

// One term of a list as its printed text shows it: the name ("" for an
// unnamed term), the kind ('s' string, 'i' integer, 'l' list, 'n' nil, the
// empty list) and the value (the text of a string or integer, the terms of
// a list).
struct PrintedTerm {
  std::string name;
  char kind = 'n';
  std::string text;
  std::vector<PrintedTerm> terms;

  // The term of that name (exact), or null.
  const PrintedTerm* find(const std::string& termName) const;
  // "name:kind" of each term, joined by blanks: "xWidth:s xUnits:i center:l".
  std::string signature() const;
};

// A list printed in the text form into a file of its own, and that file
// read back with readFile, as a wiring document is saved and loaded.
struct ListFile {
  std::string path;
  std::string text;           // what print wrote
  Kintrovash::List list;      // what readFile gave
  PrintedTerm printed;        // the text, parsed
  std::string errors;         // the reader's messages
};

// Fails the running test when printing or reading fails.
ListFile throughFile(const Kintrovash::List& list);
// Reads a list file written by the test (its text as given).
Kintrovash::List readListText(const std::string& text);
// Parses the printed text form of lists; a text it cannot parse fails the
// running test and gives an empty list.
PrintedTerm parsePrinted(const std::string& text);

}  // namespace qvtest

#endif
