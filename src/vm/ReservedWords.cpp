/*
 * Fills the set of reserved words in the constructor, first from the built-in table and then from
 * the lines of the data file. Both sources go into the same set, so a word found in both is kept
 * once and the file can add words but not remove any.
 */
#include "vm/ReservedWords.h"

#include "util/StringUtil.h"
#include "vm/AutoPackedFile.h"

#include <vector>

const char* const ReservedWords::kFileName = "text/reservedWords.txt";

namespace {

const char* const kBuiltInWords[] = {
    "mod",   "or",     "and",     "not",    "xor",     "new",      "if",    "then",  "else",  "elseif",
    "end",   "for",    "to",      "step",   "next",    "do",       "loop",  "while", "until", "exit",
    "select", "case",  "sub",     "function", "call",  "exec",     "class", "declare", "extends", "as",
    "const", "public", "private", "integer", "boolean", "float",   "string", "handler", "this",  "super",
    "hbound", "null",  "true",    "false",  "left",    "right",    "mid",   "len",   "instr", "chr",
    "asc",   "val",    "str",     "int",    "frac",    "sin",      "cos",   "tan",   "atn",   "xyangle",
    "abs",   "sqrt",   "rand",    "clamp",  "wrap",    "vehicle",  "scenario", "weapon",
};
static_assert(sizeof kBuiltInWords / sizeof kBuiltInWords[0] == 68, "the language has 68 built-in words");

constexpr int kLineBuffer = 200;
// A tab is not among the delimiters, so it stays part of a word.
const char* const kDelimiters = " \n\r,;";

}  // namespace

ReservedWords::ReservedWords() {
  for (const char* word : kBuiltInWords) mWords.insert(word);

  AutoPackedFile file;
  file.open(kFileName, false);
  char line[kLineBuffer];
  std::vector<std::string> words;
  while (!file.eof()) {
    // Only a line actually read is looked at: at the end the buffer holds
    // nothing new.
    if (file.getline(line, kLineBuffer) != 1) break;
    // Only a '#' in the first column marks a comment; after a leading blank the line is split like
    // any other.
    if (line[0] == '#') continue;
    // "foo,bar;baz" gives three words. The vector is reused from line to line, and inserting a
    // word again leaves the set unchanged.
    tokenize(line, kDelimiters, words, 0);
    mWords.insert(words.begin(), words.end());
  }
}
