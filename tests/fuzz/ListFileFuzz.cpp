// List files (saved documents read back by Kintrovash::List::readFile): read,
// walked and looked up as the game's readers do, then printed; and the lines
// of their entries found in their text, as the messages about a wiring
// document find them.

#include "FuzzSupport.h"

#include "template/Kintrovash.h"
#include "template/ListLines.h"
#include "template/Lexer.h"

#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::setUpProcess();
  qvfuzz::writeScratchFile("data/text/fuzz.lst", data, size);
  const ListLines lines(std::string(reinterpret_cast<const char*>(data), size));
  lines.toList("fuzz.lst");
  lines.entryLine("wires", 0);
  kint::resetLexerSettings();
  Kintrovash language;
  Kintrovash::List list;
  std::ostringstream errors;
  if (!list.readFile("text/fuzz.lst", errors)) return 0;
  qvfuzz::reachedReader();
  for (auto it = list.beginStrings(); it != list.endStrings(); it.next()) it.getString();
  for (auto it = list.beginInts(); it != list.endInts(); it.next()) it.getInt();
  for (auto it = list.beginLists(); it != list.endLists(); it.next()) {
    Kintrovash::List inner = it.getList();
    std::string name;
    inner.getString("name", name);
  }
  std::string text;
  int number = 0;
  float real = 0.0f;
  Kintrovash::List sub;
  list.getString("name", text);
  list.getInt("count", number);
  list.getFloat("x", real);
  list.getList("parts", sub);
  std::ostringstream out;
  list.print(out);
  return 0;
}
