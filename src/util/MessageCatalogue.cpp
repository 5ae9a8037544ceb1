/*
 * Fills a map of message texts from a stream and looks them up by key. Reading adds to the texts
 * already held.
 */
#include "util/MessageCatalogue.h"

#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "util/XMsg.h"

#include <istream>

MessageCatalogue& MessageCatalogue::process() {
  // Allocated once and never deleted, so the reference stays usable even while static objects are
  // being destroyed at exit.
  static MessageCatalogue* const catalogue = new MessageCatalogue;
  return *catalogue;
}

void MessageCatalogue::read(std::istream& in) {
  std::string line;
  std::string key;
  std::string text;
  while (std::getline(in, line)) {
    trimString(line);
    if (line.empty() || !XMsg::parseLine(line, key, text)) continue;
    mTexts[key] = text;
    if (ErrorLog::isEnabled('x')) ErrorLog::printString("XMsg::loadMessages(): loading [" + key + "]=\"" + text + "\"");
  }
}

const std::string* MessageCatalogue::find(const std::string& key) const {
  auto it = mTexts.find(key);
  return it == mTexts.end() ? nullptr : &it->second;
}
