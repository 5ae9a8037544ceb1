/*
 * Turns a catalogue key and named arguments into the finished text of a user message. The
 * process-wide catalogue is filled from the game files at most once. Formatting then looks the key
 * up there, cuts its text at the percent signs and swaps each piece that equals an argument's name
 * for that argument's text.
 */
#include "util/XMsg.h"

#include "util/ErrorLog.h"
#include "util/GameFileReader.h"
#include "util/MessageCatalogue.h"
#include "util/StringUtil.h"

#include <map>
#include <memory>
#include <sstream>
#include <vector>

namespace {
const char kCatalogueName[] = "text/english.txt";
const char kPlaceholderMark[] = "%";
const char kFailedText[] = "Aaaa! XMsg failed!";
}  // namespace

std::string XMsgArg::toString() const {
  std::ostringstream out;
  print(out);
  return out.str();
}

XMsg::XMsg() : mText(kFailedText) {}

bool XMsg::parseLine(const std::string& line, std::string& key, std::string& value) {
  return parseKeyValueLine(line, key, value);
}

bool XMsg::loadMessages() {
  MessageCatalogue& catalogue = MessageCatalogue::process();
  if (!catalogue.empty()) return true;
  std::unique_ptr<GameFileReader> file = GameFileReader::open(kCatalogueName);
  // A file that is at its end straight after opening counts as missing.
  if (file->eof()) {
    ErrorLog::printWarning("Message file 'text\\english.txt' not found\n");
    return false;
  }
  if (std::istream* in = file->getStream()) catalogue.read(*in);
  file->close();
  return true;
}

void XMsg::format(const char* key, const XMsgArg* const* args, size_t count) {
  // Argument texts by name; of two with one name the first stays.
  std::map<std::string, std::string> values;
  for (size_t i = 0; i < count; ++i) values.emplace(args[i]->getName(), args[i]->toString());

  const std::string keyText = key != nullptr ? key : "";
  const std::string* text = MessageCatalogue::process().find(keyText);
  if (text != nullptr) {
    std::vector<std::string> parts;
    tokenize(*text, kPlaceholderMark, parts);
    // With name=a.sav, "Cannot open %name%!" splits into "Cannot open ", "name" and "!", which
    // join as "Cannot open a.sav!". Only a whole piece can match; others stay unchanged.
    for (std::string& part : parts) {
      auto value = values.find(part);
      if (value != values.end()) part = value->second;
    }
    mText = joinStrings(parts, kNoSeparator);
    return;
  }

  if (ErrorLog::isEnabled('e')) ErrorLog::printString("XMsg: key [" + keyText + "] not found");
  mText = "[" + keyText + "] ";
  for (const auto& value : values) mText += "'" + value.first + "'=" + value.second + " ";
}
