// The mistakes a new author makes first, compiled with the compiler command
// against the built game folder: each gives one message, at its file and
// line, naming what the grammar expected and the text it found.

#include "icec/IceCompileCommand.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

struct Mistake {
  const char* what;
  const char* source;  // the class Mistake
  int line;
  const char* message;  // after "Mistake.ice(line): "
};

const Mistake kMistakes[] = {
    {"a reserved word as a local", "class Mistake\n  sub go()\n    left as integer\n  end sub\nend class\n", 3,
     "expected EOL, SubID, FuncID, ParmID, LocalID, VarID, ID, IF, END, FOR, DO, EXIT, SELECT, CALL, EXEC, THIS, SUPER but found left"},
    {"a local named like a constant",
     "const GOAL = 20\nclass Mistake\n  sub go()\n    goal as integer\n  end sub\nend class\n", 4,
     "expected EOL, SubID, FuncID, ParmID, LocalID, VarID, ID, IF, END, FOR, DO, EXIT, SELECT, CALL, EXEC, THIS, SUPER but found goal"},
    {"an undeclared name", "class Mistake\n  sub go()\n    speed = 5\n  end sub\nend class\n", 3,
     "Undefined variable speed: no variable, sub or function of that name is declared where this line can see it "
     "(near 'speed')"},
    {"a forward reference", "class Mistake\n  sub go()\n    call later()\n  end sub\n  sub later()\n  end sub\nend class\n",
     3,
     "Undefined variable later: a name is known only below the line that declares it, and later is declared at "
     "line 5 (near 'later')"},
    {"str of a boolean",
     "class Mistake\n  sub go()\n    s as string\n    s = str(true)\n  end sub\nend class\n", 4,
     "Argument 1 of str must be of type Float, not Boolean (near 'str')"},
    {"strings joined with +",
     "class Mistake\n  sub go()\n    s as string\n    s = \"a\" + 1\n  end sub\nend class\n", 4,
     "Incompatible types for the operator + (join strings with &; docs/ice-language.md lists what each operator "
     "takes) (near 'a')"},
    {"a sub called without call, with parentheses",
     "class Mistake\n  sub later()\n  end sub\n  sub go()\n    later()\n  end sub\nend class\n", 5,
     "expected . but found EOL"},
    {"a sub called without call or parentheses",
     "class Mistake\n  sub later()\n  end sub\n  sub go()\n    later\n  end sub\nend class\n", 5,
     "expected ( but found EOL"},
    {"a call left open",
     "class Mistake\n  sub later(n as integer)\n  end sub\n  sub go()\n    call later(1\n  end sub\nend class\n", 5,
     "expected ')' but found EOL"},
};

}  // namespace

// Every row overwrites the same Mistake.ice, so each compile sees just its own source.
TEST(AuthorMessages, EachFirstMistakeIsNamedAtItsLine) {
  const std::string folder = qvtest::makeTempDir("qvmistakes");
  const std::string path = folder + "/Mistake.ice";
  for (const Mistake& mistake : kMistakes) {
    // A failed EXPECT does not stop the loop, and this trace tells which row it came from.
    SCOPED_TRACE(mistake.what);
    ASSERT_TRUE(qvtest::writeFile(path, mistake.source));
    std::ostringstream out;
    std::ostringstream err;
    // The compiler must report failure through its return value as well as through the text on
    // err.
    EXPECT_EQ(runIcec({"--game", qvtest::gameDir(), path}, out, err), 1);
    // Only the first line is compared. Without a newline, find gives npos and substr takes the
    // whole text; an empty err gives an empty string, which fails the comparison below.
    const std::string first = err.str().substr(0, err.str().find('\n'));
    // The message starts with the path just as it was passed in, folder included, such as
    // ".../Mistake.ice(3): " and then the row's text.
    EXPECT_EQ(first, path + "(" + std::to_string(mistake.line) + "): " + mistake.message);
  }
}
