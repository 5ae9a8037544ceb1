// A program using every kind of declaration, statement and expression
// compiles through the whole compiler and writes its class file.

#include "CompilerTestSupport.h"

#include "language/ICECompiler.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace {

const char kProgram[] =
    "const LIMIT = 10\n"
    "const LOW = -LIMIT\n"
    "class Part\n"
    "  weight as float\n"
    "  sub init(w as float)\n    weight = w\n  end sub\n"
    "  function heavy() as boolean\n    heavy = weight > 2.5\n  end function\n"
    "  sub destroy()\n  end sub\n"
    "end class\n"
    "class Wheel extends Part\n"
    "  spokes(LIMIT) as integer\n"
    "  private secret as string\n"
    "  sub init(w as float)\n    call super.init(w)\n    secret = \"x\" & str(w)\n  end sub\n"
    "  sub destroy()\n  end sub\n"
    "end class\n"
    "class Car\n"
    "  private wheels(4) as Wheel\n"
    "  name as string\n"
    "  h as handler\n"
    "  sub describe()\n    name = name & \"!\"\n  end sub\n"
    "  sub build(count as integer)\n"
    "    i as integer\n"
    "    total as float\n"
    "    for i = 0 to count - 1 step 1\n"
    "      wheels(i) = new Wheel(1.5 * i)\n"
    "      if wheels(i).heavy() and not (i = 2) then\n"
    "        total = total + wheels(i).weight\n"
    "      elseif i mod 2 = 0 or i = LOW then\n"
    "        exit for\n"
    "      else\n"
    "        total = total - sqrt(abs(i)) ^ 2\n"
    "      end if\n"
    "    next\n"
    "    do while total > 0\n      total = total / 2\n      if total < 1 then\n        exit do\n      end if\n    loop\n"
    "    do\n      i = i + 1\n    loop until (i >= hbound(wheels))\n"
    "    select case i\n    case 1, 2\n      name = left(\"abc\", 2) & mid(\"abcdef\", 2, 2)\n"
    "    case else\n      name = chr(65 + len(name))\n    end select\n"
    "    h = this.describe\n"
    "    exec h\n"
    "    call describe()\n"
    "  end sub\n"
    "end class\n";

}  // namespace

TEST(GrammarCompile, AProgramOfEveryConstructWritesItsClassFile) {
  qvtest::ProgramFolder program;
  qvtest::writePrefsFile("Vehicles/Car.ice", kProgram);
  ICECompiler compiler;
  std::string errors;
  EXPECT_TRUE(compiler.compile("Vehicles/Car.ice", errors)) << errors;
  EXPECT_EQ(errors, "");
  struct stat info {};
  EXPECT_EQ(::stat((qvtest::prefsDir() + "/Vehicles/Car.vmf").c_str(), &info), 0);
}
