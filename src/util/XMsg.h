#ifndef QV_UTIL_XMSG_H
#define QV_UTIL_XMSG_H

#include "util/XMsgArg.h"

#include <array>
#include <string>
#include <type_traits>

// A user-facing message: the catalogue text of a key (text/english.txt)
// with its named arguments put in place. The text is built completely when
// the message is made and never changes afterwards.
//
// In the catalogue text a placeholder is the argument's name between percent
// signs (the closing one may be left out at the end); percent signs never
// reach the message. A key the catalogue lacks gives "[KEY] " followed by
// the arguments as 'name'=text, sorted by name.
class XMsg {
public:
  static constexpr size_t kMaxArgs = 8;

  // The message "Aaaa! XMsg failed!".
  XMsg();

  // XMsg("CANTOPENSAVEFILE", xarg("name", fileName)): a key and up to eight
  // arguments; of two arguments with the same name the first counts.
  template <class... Args>
  explicit XMsg(const char* key, const Args&... args) {
    static_assert(sizeof...(Args) <= kMaxArgs, "a message takes at most eight arguments");
    static_assert((std::is_base_of<XMsgArg, Args>::value && ...), "message arguments are XMsgArg values");
    const std::array<const XMsgArg*, sizeof...(Args)> list = {{static_cast<const XMsgArg*>(&args)...}};
    format(key, list.data(), list.size());
  }

  std::string str() const { return mText; }
  const char* c_str() const { return mText.c_str(); }

  // Loads the catalogue text/english.txt once; true when it is loaded (now
  // or before), false with a warning when the file is missing.
  static bool loadMessages();

  // A catalogue line: key=text, the text quoted when it holds '='.
  static bool parseLine(const std::string& line, std::string& key, std::string& value);

private:
  void format(const char* key, const XMsgArg* const* args, size_t count);

  std::string mText;
};

#endif
