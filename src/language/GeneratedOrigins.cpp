#include "language/GeneratedOrigins.h"

#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

const char kMarker[] = "'@ ";

// The entry a line names in its closing comment, or empty. The comment is
// the last thing on the line: no quote follows the marker.
std::string originOf(const std::string& line) {
  const size_t marker = line.rfind(kMarker);
  if (marker == std::string::npos) return std::string();
  const std::string origin = line.substr(marker + sizeof kMarker - 1);
  if (origin.find_first_of("\"'") != std::string::npos) return std::string();
  return origin;
}

bool startsWithWord(const std::string& line, const char* word) {
  const size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos) return false;
  const std::string text = word;
  return line.compare(start, text.size(), text) == 0 &&
         (line.size() == start + text.size() || line[start + text.size()] == ' ' ||
          line[start + text.size()] == '(');
}

// The origin of the line (from 1): its own, else that of the sub or
// function it stands in, when that begins with one.
std::string originOfLine(const std::vector<std::string>& lines, size_t number) {
  if (number == 0 || number > lines.size()) return std::string();
  const std::string own = originOf(lines[number - 1]);
  if (!own.empty()) return own;
  for (size_t i = number - 1; i > 0; --i) {
    const std::string& line = lines[i - 1];
    if (startsWithWord(line, "end")) return std::string();
    if (startsWithWord(line, "sub") || startsWithWord(line, "function")) return originOf(line);
  }
  return std::string();
}

}  // namespace

std::string nameGeneratedOrigins(const std::string& messages, const std::string& fileName, const std::string& text) {
  if (text.find(kMarker) == std::string::npos) return messages;
  std::vector<std::string> lines;
  {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
  }
  const std::string prefix = fileName + "(";
  std::istringstream in(messages);
  std::ostringstream out;
  std::string message;
  while (std::getline(in, message)) {
    std::string origin;
    if (message.compare(0, prefix.size(), prefix) == 0) {
      const char* digits = message.c_str() + prefix.size();
      char* end = nullptr;
      const unsigned long number = std::strtoul(digits, &end, 10);
      if (end != digits && *end == ')') origin = originOfLine(lines, number);
    }
    if (!origin.empty()) out << origin << ": ";
    out << message << "\n";
  }
  return out.str();
}
