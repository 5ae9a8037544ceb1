#ifndef QV_LANGUAGE_INDENTSCOPE_H
#define QV_LANGUAGE_INDENTSCOPE_H

#include <string>

// The indent in front of every line of the compiler's listings and
// code-generation trace lines: empty outside a listing, two blanks longer
// inside every open IndentScope.
extern std::string dumpIndent;

// Opens one level of listing: keeps the indent it found (the entry indent,
// written in front of the scope's own lines), adds two blanks, and puts the
// entry indent back when it ends.
class IndentScope {
public:
  IndentScope();
  ~IndentScope();
  IndentScope(const IndentScope&) = delete;
  IndentScope& operator=(const IndentScope&) = delete;

  const std::string& entryIndent() const { return mSaved; }

private:
  std::string mSaved;
};

#endif
