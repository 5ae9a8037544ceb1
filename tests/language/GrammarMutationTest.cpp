// Programs broken at random out of a valid one: lines dropped, repeated,
// swapped, cut short or given stray tokens. None may crash the compiler or
// trip an internal check (the run fails on either), whether the parse
// reports errors or, finding none, goes on to generate code.

#include "GrammarFixture.h"

#include "language/CodeStream.h"

#include <random>
#include <sstream>
#include <string>
#include <vector>

using qvtest::GrammarTest;

namespace {

// The program has to compile without errors as it stands, and must hold a class Calc, because the
// test looks that class up by name. A new statement form added here is mutated along with the
// rest.
const char kProgram[] =
    "const BONUS = 7\n"
    "class Part\n"
    "  w as integer\n"
    "  sub init(x as integer)\n    w = x\n  end sub\n"
    "  function weight() as integer\n    weight = w\n  end function\n"
    "  sub destroy()\n  end sub\n"
    "end class\n"
    "class Heavy extends Part\n"
    "  extra as integer\n  slots(3) as Part\n"
    "  sub init(x as integer)\n    extra = 2\n  end sub\n"
    "  function weight() as integer\n    weight = super.weight() * extra\n  end function\n"
    "end class\n"
    "class Calc\n"
    "  total as integer\n  h as handler\n  o as Heavy\n"
    "  sub bump()\n    total = total + 1\n  end sub\n"
    "  function sum(n as integer) as integer\n"
    "    i as integer\n    f as float\n    s as string\n    list(3) as Part\n"
    "    for i = 1 to n step 2\n"
    "      if i mod 2 = 0 and not (i > 3) then\n        total = total + i * 10\n"
    "      elseif i = 3 or i = -BONUS then\n        total = total + 100\n        exit for\n"
    "      else\n        total = total + hbound(list)\n      end if\n"
    "    next\n"
    "    do while total > 0\n      total = total \\ 2\n      if total < 1 then\n        exit do\n      end if\n    loop\n"
    "    select case total\n    case 1, 2\n      sum = -1\n    case else\n      sum = total + BONUS\n    end select\n"
    "    s = left(\"abc\", 2) & mid(s, 1, 2) & str(f)\n"
    "    list(1) = new Heavy(3)\n    o = new Heavy(list(1).weight())\n    o.slots(1) = null\n"
    "    h = this.bump\n    exec h\n    call bump()\n    f = sqrt(abs(f)) ^ 2 / 3.5\n"
    "  end function\n"
    "end class\n";

// Tokens with spaces around them stay words of their own, while the bare ones may join the text on
// either side. The lone quote opens a string that the line may not close.
const char* const kStrayTokens[] = {".", "(", ")", "=", " x ", ",", "\"", "-", " this ", " super.", " new Part"};

// The line ends are dropped and mutated() puts them back. A final line end yields no extra empty
// line.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines come by value, so each round starts from the whole program, while the generator comes
// by reference, so its sequence runs on from round to round.
std::string mutated(std::vector<std::string> lines, std::mt19937& random) {
  // A count of 0 answers 0, as a remainder by zero is undefined; an empty line can thus be passed
  // without a check.
  auto pick = [&random](size_t count) { return count == 0 ? 0 : size_t(random() % count); };
  for (int edits = 1 + int(random() % 3); edits > 0; --edits) {
    const size_t at = pick(lines.size());
    // The reference holds only for this pass: erasing or inserting a line may move the others, so
    // nothing uses it after those two cases.
    std::string& line = lines[at];
    switch (random() % 5) {
      case 0: lines.erase(lines.begin() + long(at)); break;
      case 1: lines.insert(lines.begin() + long(at), lines[pick(lines.size())]); break;
      case 2:
        // Between 1 and 4 characters go. Near the end fewer do: at index 5 of a 6-character line,
        // a count of 4 removes just the last one.
        if (!line.empty()) line.erase(pick(line.size()), 1 + pick(4));
        break;
      case 3: line.insert(pick(line.size()), kStrayTokens[pick(std::size(kStrayTokens))]); break;
      default: std::swap(line, lines[pick(lines.size())]); break;
    }
    // With no line left the next pass would index an empty vector.
    if (lines.empty()) break;
  }
  std::string source;
  for (const std::string& line : lines) source += line + "\n";
  return source;
}

}  // namespace

TEST_F(GrammarTest, ProgramsBrokenAtRandomNeverCrashTheCompiler) {
  ASSERT_EQ(parse(kProgram), "");
  const std::vector<std::string> lines = linesOf(kProgram);
  // The fixed seed gives the same sequence of numbers on each run, so a failing round can be met
  // again.
  std::mt19937 random(20261215);
  for (int round = 0; round < 300 && !HasFailure(); ++round) {
    const std::string source = mutated(lines, random);
    qvtest::CompilerScope fresh;
    const std::string errors = parse(source);
    ClassSymbol* main = findClass("Calc");
    // Code is generated only from a parse without errors that still has Calc, since an edit may
    // drop or rename the class and leave a valid program.
    if (errors.empty() && main) {
      CodeStream code;
      ICEParser::getInstance()->generateCode(code);
      std::ostringstream file;
      code.writeVMF(file, *main);
    }
    // Adds the round and its source to a failure already recorded; the loop condition then ends
    // the run, so one broken program is printed rather than many.
    if (HasFailure()) ADD_FAILURE() << "round " << round << ":\n" << source;
  }
}
