#ifndef QV_UTIL_MESSAGECATALOGUE_H
#define QV_UTIL_MESSAGECATALOGUE_H

#include <iosfwd>
#include <map>
#include <string>

// The texts of the user-facing messages by key (keys compared exactly, byte
// for byte). The process has one, filled from text/english.txt by
// XMsg::loadMessages.
class MessageCatalogue {
public:
  static MessageCatalogue& process();

  // Reads key=text lines until the stream fails; trailing blanks and line
  // ends are dropped, lines that are not exactly a key and a text are
  // skipped, and a later line for a key replaces the earlier one.
  void read(std::istream& in);

  // The text of the key, or null.
  const std::string* find(const std::string& key) const;
  bool empty() const { return mTexts.empty(); }
  size_t size() const { return mTexts.size(); }
  // Forgets every text, so that the next load reads the file again.
  void clear() { mTexts.clear(); }

private:
  std::map<std::string, std::string> mTexts;
};

#endif
