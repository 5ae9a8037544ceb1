#ifndef QV_VM_RESERVEDWORDS_H
#define QV_VM_RESERVEDWORDS_H

#include <set>
#include <string>

// The words an identifier made from a free text (a vehicle, component or
// scenario name) must not be: the language's keywords and built-in function
// names, plus the words of the editable data file "text/reservedWords.txt"
// (lines starting with '#' are comments; words are separated by blanks,
// commas and semicolons). Compared exactly: letter case matters.
//
// The identifier maker keeps one as a function-local static, so the file is
// read once per run, on the first identifier made. A missing file leaves the
// built-in words only.
class ReservedWords {
public:
  static const char* const kFileName;

  ReservedWords();

  bool isReserved(const std::string& word) const { return mWords.count(word) != 0; }
  const std::set<std::string>& getWords() const { return mWords; }

private:
  std::set<std::string> mWords;
};

#endif
