/*
 * Checks the text kint::printValue writes for strings, lists, ranges, symbols and nil. Every
 * comparison goes through printed(), which prints into a string stream and hands back what arrived
 * there. The tests build values with the kint factories and ListBuilder, hold the outermost ones
 * in Ref while printing, and compare whole strings.
 */
#include "TemplateTest.h"

#include "template/ListBuilder.h"
#include "template/ValuePrinter.h"

#include <sstream>

using kint::Object;
using kint::Ref;

namespace {

// Besides returning the text, this checks the count printValue reports against the number of
// characters written.
std::string printed(Object* value) {
  std::ostringstream out;
  int count = kint::printValue(value, out);
  EXPECT_EQ(static_cast<size_t>(count), out.str().size());
  return out.str();
}

// Passing the size lets zero bytes through: the two-byte value 00 FF prints as x"00FF".
Object* bytes(const std::string& s) {
  return kint::makeString(s.size(), s.data());
}

TEST(ValuePrinter, Strings) {
  struct Case {
    std::string value;
    std::string text;
  } cases[] = {
      {"", "\"\""},
      {"plain", "\"plain\""},
      {"a\tb", "\"a\" & x\"09\" & \"b\""},
      {"\n", "x\"0A\""},
      {"say \"hi\"", "\"say \" & x\"22\" & \"hi\" & x\"22\""},
      {std::string("\0\xff", 2), "x\"00FF\""},
  };
  for (const Case& c : cases) {
    Ref value(bytes(c.value));
    EXPECT_EQ(printed(value.get()), c.text);
  }
  // A quoted piece holds up to 98 characters, 100 with its quotes, so 250 splits into 98 + 98 +
  // 54.
  Ref longText(bytes(std::string(250, 'q')));
  EXPECT_EQ(printed(longText.get()), "\"" + std::string(98, 'q') + "\" & \"" + std::string(98, 'q') + "\" & \"" +
                                         std::string(54, 'q') + "\"");
  // A hex piece stops at 49 bytes, which are 98 digits, so the fiftieth byte opens a second piece.
  Ref longBinary(bytes(std::string(50, '\x01')));
  std::string hex49;
  for (int i = 0; i < 49; ++i) hex49 += "01";
  EXPECT_EQ(printed(longBinary.get()), "x\"" + hex49 + "\" & x\"01\"");
}

TEST(ValuePrinter, ListsRangesAndNames) {
  kint::ListBuilder parts;
  parts.appendNamed(kint::makeInteger(4), "wheel");
  parts.appendNamed(kint::makeInteger(-1), "gun");
  Ref partList = parts.take();
  kint::ListBuilder vehicle;
  vehicle.appendNamed(bytes("Buggy"), "name");
  vehicle.appendNamed(partList.get(), "parts");
  vehicle.appendNamed(kint::makeRange(kint::makeInteger(1), nullptr), "span");
  // A name with a space in it is printed in quotes.
  vehicle.appendNamed(kint::makeInteger(3), "two words");
  vehicle.appendNamed(nullptr, nullptr);
  Ref value = vehicle.take();
  EXPECT_EQ(printed(value.get()),
            "(name => \"Buggy\", parts => (wheel => 4, gun => -1), span => 1 .. nil, "
            "\"two words\" => 3, nil)");
  EXPECT_EQ(printed(nullptr), "nil");
}

TEST(ValuePrinter, Symbols) {
  Ref variable(kint::makeSymbol("count", kint::SymbolVariable));
  Ref three(kint::makeInteger(3));
  kint::assignVariable(variable.get(), three.get());
  EXPECT_EQ(printed(variable.get()), "count -> 3");
  {
    // While this object lives, a variable prints as its bare name.
    kint::VariableValuesHidden hidden;
    EXPECT_EQ(printed(variable.get()), "count");
  }
  Ref label(kint::makeSymbol("top", kint::SymbolLabel));
  Ref unresolved(kint::makeSymbol("later", kint::SymbolUnresolved));
  Ref alias(kint::makeSymbol("g", kint::SymbolGlobalAlias));
  EXPECT_EQ(printed(label.get()), "top label");
  EXPECT_EQ(printed(unresolved.get()), "later unresolved");
  EXPECT_EQ(printed(alias.get()), "g global");
  qvtest::TemplateFunction function("f", {{"a", nullptr}, {"b", kint::makeInteger(2)}}, {});
  EXPECT_EQ(printed(function.symbol()), "f(a -> nil, b -> 2)");
}

}  // namespace
