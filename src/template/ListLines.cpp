/*
 * Finds the lines of a list document's terms in one pass over its characters, without building the
 * list, so malformed text gives fewer lines and no error. The constructor follows the parenthesis
 * depth and fills the term order and two maps, which the lookups and toList then read. placeFirst
 * stands apart and rearranges message lines.
 */
#include "template/ListLines.h"

#include <cctype>
#include <regex>
#include <sstream>

namespace {

bool isNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

}  // namespace

ListLines::ListLines(const std::string& text) {
  int line = 1;
  int depth = 0;
  bool termStarts = false;  // the next token begins a term of depth 1 or 2
  std::string section;      // the top-level term the depth-2 terms belong to
  std::string pendingName;  // a name token that may be followed by "=>"
  int pendingLine = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c)) != 0) continue;
    if (c == '*' && i + 1 < text.size() && text[i + 1] == '*') {
      // A comment runs to the end of its line.
      while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
      // The index rests just before the newline, so the next round counts the line.
      continue;
    }
    // A closing parenthesis or comma here means an empty place, which gets no line.
    if (termStarts && (depth == 1 || depth == 2) && c != ')' && c != ',') {
      if (depth == 1) {
        section.clear();
        pendingLine = line;
        pendingName.clear();
        size_t end = i;
        while (end < text.size() && isNameCharacter(text[end])) ++end;
        pendingName = text.substr(i, end - i);
      } else if (!section.empty()) {
        mEntryLines[section].push_back(line);
      }
      termStarts = false;
    }
    if (c == '"' || c == '\'') {
      // A string ends at its own quote, on its own line.
      size_t end = i + 1;
      while (end < text.size() && text[end] != c && text[end] != '\n') ++end;
      // Skipping the string hides its parentheses and commas; an unclosed one stops before the
      // newline, which is then still counted.
      i = end < text.size() && text[end] == c ? end : end - 1;
    } else if (c == '(') {
      ++depth;
      termStarts = true;
    } else if (c == ')') {
      if (depth > 0) --depth;
    } else if (c == ',') {
      termStarts = depth == 1 || depth == 2;
    } else if (c == '=' && i + 1 < text.size() && text[i + 1] == '>') {
      // The first of several terms with one name wins; section stays empty for a later one, so its
      // entries are not mixed in.
      if (depth == 1 && !pendingName.empty() && mTermLines.count(pendingName) == 0) {
        mOrder.push_back(pendingName);
        mTermLines[pendingName] = pendingLine;
        section = pendingName;
      }
      pendingName.clear();
      ++i;
    }
  }
}

int ListLines::termLine(const std::string& name) const {
  const auto found = mTermLines.find(name);
  return found == mTermLines.end() ? 0 : found->second;
}

int ListLines::entryLine(const std::string& name, size_t index) const {
  const auto found = mEntryLines.find(name);
  if (found == mEntryLines.end() || index >= found->second.size()) return 0;
  return found->second[index];
}

Kintrovash::List ListLines::toList(const std::string& fileName) const {
  Kintrovash::List lines;
  Kintrovash::List entries;
  // mOrder gives document order, where the map would sort by name. A term without entries appears
  // under lines but not under entries.
  for (const std::string& name : mOrder) {
    lines.addInt(name, mTermLines.at(name));
    const auto found = mEntryLines.find(name);
    if (found == mEntryLines.end()) continue;
    Kintrovash::List section;
    for (int line : found->second) section.addInt(line);
    entries.addList(name, section);
  }
  Kintrovash::List result;
  result.addString("file", fileName);
  result.addList("lines", lines);
  result.addList("entries", entries);
  return result;
}

std::string placeFirst(const std::string& messages) {
  // A file name with a blank in it does not match, and its line passes unchanged.
  static const std::regex placed(R"(^(Level [0-9]+ [a-z]+: +)([^ ]+\([0-9]+\): )(.*)$)");
  std::istringstream in(messages);
  std::ostringstream out;
  std::string line;
  while (std::getline(in, line)) {
    std::smatch parts;
    if (std::regex_match(line, parts, placed)) {
      out << parts[2].str() << parts[1].str() << parts[3].str() << "\n";
    } else {
      out << line << "\n";
    }
  }
  return out.str();
}
