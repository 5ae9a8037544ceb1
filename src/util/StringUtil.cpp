/*
 * Cuts, joins, compares and rewrites byte strings for callers. The functions share no state: the
 * splitting ones empty the caller's vector before filling it, and the case, trim, replace and
 * erase ones edit the caller's string in place. Key=value parsing is built on tokenize, and
 * erasing one character on erasing a set.
 */
#include "util/StringUtil.h"

#include "util/linux/vesk_paths.h"

#include <cctype>
#include <sstream>
#include <strings.h>

namespace {

const char kKeyValueDelimiters[] = "=";
const char kKeyValueQuote = '"';
const char kLineEnds[] = "\n\r";
const char kTrailingBlanks[] = " \r\n";

// tolower accepts only unsigned char values and EOF, so a byte above 0x7f, negative in a signed
// char, is converted first.
char lowerByte(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
char upperByte(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

}  // namespace

int tokenize(const std::string& text, const std::string& delimiters, std::vector<std::string>& words, char quote) {
  words.clear();
  size_t pos = 0;
  while (true) {
    size_t start = text.find_first_not_of(delimiters, pos);
    if (start == std::string::npos) break;
    // A quote counts only at the start of a word: with a space as delimiter, a"b c" gives a"b and
    // c".
    if (quote != 0 && text[start] == quote) {
      size_t close = text.find(quote, start + 1);
      if (close == std::string::npos) {
        words.push_back(text.substr(start + 1));
        pos = text.size();
      } else {
        words.push_back(text.substr(start + 1, close - start - 1));
        // The next word may begin right after the closing quote, with no delimiter between: "ab"cd
        // gives ab and cd.
        pos = close + 1;
      }
    } else {
      size_t end = text.find_first_of(delimiters, start);
      words.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
      // At the end of the text this is npos, from which the next search finds nothing, so the loop
      // ends.
      pos = end;
    }
  }
  return static_cast<int>(words.size());
}

int splitLines(const std::string& text, std::vector<std::string>& lines, bool terminateLast) {
  lines.clear();
  size_t start = 0;
  for (size_t end = text.find_first_of(kLineEnds, start); end != std::string::npos;
       end = text.find_first_of(kLineEnds, start)) {
    // Each end character closes a line of its own, so "a\r\n" gives "a\r" and then "\n".
    lines.push_back(text.substr(start, end + 1 - start));
    start = end + 1;
  }
  if (start < text.size()) {
    lines.push_back(text.substr(start));
    if (terminateLast) lines.back() += '\n';
  }
  return static_cast<int>(lines.size());
}

bool parseKeyValueLine(const std::string& line, std::string& key, std::string& value) {
  std::vector<std::string> words;
  // a==b passes as two words and a="b=c" gives the value b=c, while a= (one word) and a=b=c
  // (three) fail.
  if (tokenize(line, kKeyValueDelimiters, words, kKeyValueQuote) != 2) return false;
  key = words[0];
  value = words[1];
  return true;
}

std::string joinStrings(const std::vector<std::string>& words, int separator) {
  std::string joined;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0 && separator != kNoSeparator) joined += static_cast<char>(separator);
    joined += words[i];
  }
  return joined;
}

void splitPath(const std::string& path, std::vector<std::string>& parts) {
  parts.clear();
  // Every part fits in the path's own length plus the directory's slash and
  // the terminating zero, whatever the path's length.
  const size_t size = path.size() + 2;
  std::vector<char> drive(size), dir(size), name(size), ext(size);
  vesk_splitpath(path.c_str(), drive.data(), dir.data(), name.data(), ext.data());
  parts.emplace_back(drive.data());
  parts.emplace_back(dir.data());
  parts.emplace_back(name.data());
  parts.emplace_back(ext.data());
}

int compareNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    // Signed comparison puts bytes above 0x7f before ASCII and even before the end of the text:
    // 0xe9 counts as -23.
    const signed char ca = static_cast<signed char>(lowerByte(*a));
    const signed char cb = static_cast<signed char>(lowerByte(*b));
    if (ca < cb) return -1;
    if (ca > cb) return 1;
    if (ca == 0) return 0;
  }
}

int compareStringsNoCase(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()); }

void toLowerCase(std::string& text) {
  for (char& c : text) c = lowerByte(c);
}

void toUpperCase(std::string& text) {
  for (char& c : text) c = upperByte(c);
}

void trimString(std::string& text) {
  size_t last = text.find_last_not_of(kTrailingBlanks);
  // Text made only of these blanks has no last character to keep, so it is erased from 0.
  text.erase(last == std::string::npos ? 0 : last + 1);
}

void replaceChar(std::string& text, char find, char put) {
  for (char& c : text) {
    if (c == find) c = put;
  }
}

void eraseChar(std::string& text, char c) { eraseChars(text, std::string(1, c)); }

void eraseChars(std::string& text, const std::string& set) {
  if (set.empty()) return;
  std::string kept;
  kept.reserve(text.size());
  for (char c : text) {
    if (set.find(c) == std::string::npos) kept += c;
  }
  text.swap(kept);
}

std::string floatToString(float value, int decimals) {
  std::ostringstream out;
  // In fixed notation the precision counts digits after the point, so 2.5 with two decimals gives
  // 2.50.
  out.setf(std::ios::fixed, std::ios::floatfield);
  out.precision(decimals);
  out << value;
  return out.str();
}

std::ostream& writeOrdinal(std::ostream& out, unsigned int number) {
  const unsigned int last = number % 10;
  const unsigned int tens = number / 10 % 10;
  const char* suffix = "th";
  // A tens digit of 1 keeps "th" whatever the last digit: 112 gives 112th, but 122 gives 122nd.
  if (tens != 1) {
    if (last == 1) suffix = "st";
    else if (last == 2) suffix = "nd";
    else if (last == 3) suffix = "rd";
  }
  return out << number << suffix;
}

std::string printableText(const std::string& text) {
  std::string shown = text;
  for (char& c : shown) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Being unsigned, bytes from 0x80 up pass unchanged; as negative chars they would fall below
    // 0x20 and turn into '?'.
    if (u < 0x20 || u == 0x7f) c = '?';
  }
  return shown;
}
