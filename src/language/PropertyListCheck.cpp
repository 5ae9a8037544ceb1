/*
 * Checks the properties a component class lists in a constant string against the members it
 * defines. The source text is scanned line by line for the string, which is split at blanks into
 * descriptions and at slashes into fields. Each name is then looked up among the class's members,
 * and a mismatch raises the parser's error count and writes a message. Without such a string or a
 * member table the check ends silently.
 */
#include "language/PropertyListCheck.h"

#include "language/ClassSymbol.h"
#include "language/GeneralSymbolTable.h"
#include "language/ICEParser.h"
#include "language/ProcSymbol.h"
#include "language/VarSymbol.h"
#include "util/StringUtil.h"
#include "util/XMsg.h"

#include <regex>
#include <sstream>
#include <vector>

namespace {

// The property string the class assigns as its function's result, and the
// line of that assignment; false when the class has none of that form.
bool findPropertyString(const std::string& text, const std::string& className, std::string& list,
                        unsigned long& line) {
  static const std::regex classLine(R"(^\s*class\s+([A-Za-z_][A-Za-z0-9_]*))", std::regex::icase);
  // The whole line must be one quoted constant, optionally followed by a comment; a line that
  // joins two strings does not match and is passed over.
  static const std::regex assignment(R"re(^\s*getPropertyStrings\s*=\s*"([^"]*)"\s*('.*)?$)re", std::regex::icase);
  std::istringstream lines(text);
  std::string current;
  std::string inClass;
  bool found = false;
  for (unsigned long number = 1; std::getline(lines, current); ++number) {
    // The dot in the pattern does not match a carriage return, so a line ending in a comment would
    // fail to match with it left on.
    if (!current.empty() && current.back() == '\r') current.pop_back();
    std::smatch match;
    if (std::regex_search(current, match, classLine)) {
      // Later assignments count for this class until another class line is met.
      inClass = match[1].str();
    } else if (Symbol::namesEqual(inClass, className) && std::regex_match(current, match, assignment)) {
      list = match[1].str();
      line = number;
      // The scan goes on after a match, so the last matching assignment supplies both the list and
      // the line number.
      found = true;
    }
  }
  return found;
}

void report(ICEParser& parser, const XMsg& message) {
  parser.setErrorCount(parser.getErrorCount() + 1);
  parser.getErrorStream() << message.str() << "\n";
}

}  // namespace

void checkPropertyList(ICEParser& parser, ClassSymbol& mainClass, const std::string& sourceText) {
  std::string list;
  unsigned long line = 0;
  const std::string& className = mainClass.getName();
  if (!findPropertyString(sourceText, className, list, line)) return;
  GeneralSymbolTable* members = mainClass.getMembers();
  if (members == nullptr) return;
  std::vector<std::string> properties;
  tokenize(list, " \t", properties);
  for (const std::string& description : properties) {
    std::vector<std::string> fields;
    tokenize(description, "/", fields);
    // A description without a valid type stays hidden on the wiring screen
    // and is never set: nothing to check.
    if (fields.size() < 3 || fields[1].size() != 1) continue;
    // For "speed/f/s/5/0/100" the name is "speed" and the type 'f', which needs a variable;
    // "fire/n/n" needs a sub without parameters.
    const std::string& name = fields[0];
    const char type = fields[1][0];
    Symbol* member = members->find(name, true);
    auto fields_of = [&](const char* key) {
      return XMsg(key, xarg("filename", parser.getSourceFileName()), xarg("line", line), xarg("class", className),
                  xarg("name", name));
    };
    if (type == 'n') {
      // The cast gives null both for a name that was not found and for a member of another kind,
      // so both get the same message.
      auto* sub = dynamic_cast<ProcSymbol*>(member);
      if (sub == nullptr) {
        report(parser, fields_of("PROPERTY_NO_SUB"));
      } else if (sub->getParamCount() != 0) {
        report(parser, fields_of("PROPERTY_SUB_TAKES_ARGUMENTS"));
      }
    } else if (type == 'f' || type == 'i' || type == 'b' || type == 's') {
      if (dynamic_cast<VarSymbol*>(member) == nullptr) report(parser, fields_of("PROPERTY_NO_VARIABLE"));
    }
  }
}
