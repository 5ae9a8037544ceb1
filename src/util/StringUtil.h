#ifndef QV_UTIL_STRINGUTIL_H
#define QV_UTIL_STRINGUTIL_H

// The string helpers every command line, data line and path of the system
// is read with. They work on bytes; character classes are the C library's.

#include <ostream>
#include <string>
#include <vector>

// Splits text into words at runs of the delimiter characters; leading and
// trailing delimiters give nothing and no empty word arises, except from an
// empty quoted word. When quote is not 0, a word that starts with it runs to
// the next quote (delimiters inside are plain characters, the quotes are
// dropped; an unterminated quote takes the rest of the text). The vector is
// emptied first. Returns the number of words.
int tokenize(const std::string& text, const std::string& delimiters, std::vector<std::string>& words,
             char quote = 0);

// Splits text into lines, each keeping its line feed or carriage return.
// A last line without one gets a line feed when terminateLast is set.
int splitLines(const std::string& text, std::vector<std::string>& lines, bool terminateLast);

// Reads "key=value" (runs of '=' are one separator; a value holding '=' is
// quoted with '"'). True, with key and value set, when the line is exactly
// two words; otherwise false and both are left as they were. This is the
// line rule of the message catalogue.
bool parseKeyValueLine(const std::string& line, std::string& key, std::string& value);

// Joins the words, putting the separator character between them (none when
// the separator is kNoSeparator); empty words keep their separators.
constexpr int kNoSeparator = -1;
std::string joinStrings(const std::vector<std::string>& words, int separator);

// Splits a path into exactly four parts: drive (always empty here),
// directory with its trailing '/', file name, extension with its dot.
void splitPath(const std::string& path, std::vector<std::string>& parts);

// -1, 0 or 1, comparing the texts through tolower.
int compareNoCase(const char* a, const char* b);
// Negative, 0 or positive, as strcasecmp.
int compareStringsNoCase(const std::string& a, const std::string& b);

void toLowerCase(std::string& text);
void toUpperCase(std::string& text);

// Removes trailing blanks, carriage returns and line feeds (not tabs, and
// nothing at the front).
void trimString(std::string& text);

void replaceChar(std::string& text, char find, char put);
void eraseChar(std::string& text, char c);
// Erases every character that is in the set.
void eraseChars(std::string& text, const std::string& set);
// The text with each control character (a NUL, a line end, DEL) shown as
// '?', for a message that quotes what a player typed.
std::string printableText(const std::string& text);

// Fixed-point text with exactly the given number of decimals.
std::string floatToString(float value, int decimals);

// Writes the number with its English suffix: 1st, 2nd, 3rd, 4th, 11th, 21st.
std::ostream& writeOrdinal(std::ostream& out, unsigned int number);

#endif
