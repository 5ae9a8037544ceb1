// A program using every kind of declaration, statement and expression
// compiles through the whole compiler and writes its class file.

#include "CompilerTestSupport.h"

#include "language/ICECompiler.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace {

// Part comes first because Wheel extends it and Car keeps an array of Wheel, so a class stands
// before those that name it. LOW is built from LIMIT through a sign and is -10, so the condition i
// = LOW cannot hold in a loop that counts up from 0; it is there to be compiled. The text is
// compiled but not run here, so a branch matters for the construct it holds and not for its
// result. A construct taken out of this text is no longer covered by the test.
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

// What the class ends generate: an Init made for member arrays that hands
// its parameters to the base's, an implicit call of the base Init, the
// Destroy chain, and calls through SUPER and handler values.
const char kHierarchy[] =
    "class Frame\n"
    "  mass as float\n"
    "  sub init(m as float, label as string)\n    mass = m\n  end sub\n"
    "  function weight() as float\n    weight = mass * 9.8\n  end function\n"
    "  sub destroy()\n    mass = 0\n  end sub\n"
    "  sub ping()\n  end sub\n"
    "end class\n"
    "class Chassis extends Frame\n"
    "  bolts(8) as integer\n"
    "end class\n"
    "class Truck extends Chassis\n"
    "  load as float\n"
    "  private cargo(2) as Frame\n"
    "  sub init(m as float, label as string)\n    load = 0.5\n  end sub\n"
    "  function weight() as float\n    weight = super.weight() + load\n  end function\n"
    "  sub destroy()\n    load = 0\n  end sub\n"
    "  sub fill(x as float)\n"
    "    h as handler\n"
    "    cargo(0) = new Frame(x, \"crate\")\n"
    "    load = cargo(0).weight() + bolts(1)\n"
    "    h = cargo(0).ping\n"
    "    select case \"a\" & str(x)\n    case \"a1\", \"b\"\n      exec h\n    end select\n"
    "    f as float\n"
    "    for f = 0.5 to x step -0.5\n      load = load + f\n    next\n"
    "  end sub\n"
    "end class\n";

}  // namespace

// Truck reaches Frame through Chassis, which writes no init. The array bolts gives Chassis an init
// with Frame's parameters, a float and a string, and Truck's init has the same two, so the
// implicit call fits at both steps. If one list is changed alone, the arguments may no longer fit
// and Truck would have to write the call itself.
TEST(GrammarCompile, AClassHierarchyWithImplicitInitsAndDestroysCompiles) {
  qvtest::ProgramFolder program;
  qvtest::writePrefsFile("Vehicles/Truck.ice", kHierarchy);
  ICECompiler compiler;
  std::string errors;
  EXPECT_TRUE(compiler.compile("Vehicles/Truck.ice", errors)) << errors;
  // A true result is not enough: a compile that succeeds but leaves text in errors fails here.
  EXPECT_EQ(errors, "");
}

TEST(GrammarCompile, AProgramOfEveryConstructWritesItsClassFile) {
  qvtest::ProgramFolder program;
  qvtest::writePrefsFile("Vehicles/Car.ice", kProgram);
  ICECompiler compiler;
  std::string errors;
  EXPECT_TRUE(compiler.compile("Vehicles/Car.ice", errors)) << errors;
  EXPECT_EQ(errors, "");
  struct stat info {};
  // stat returns 0 when the path exists, so this shows that the class file stands beside the
  // source under the same name with .vmf. Its contents are not looked at.
  EXPECT_EQ(::stat((qvtest::prefsDir() + "/Vehicles/Car.vmf").c_str(), &info), 0);
}

// Vehicle is compiled from a file of its own, so Tank's source holds no declaration of the init it
// calls. The compiler must still know that init for what it is, to allow the call in Tank's init
// and refuse it in go.
TEST(GrammarCompile, TheInitOfACompiledClassIsToldApartFromOtherCalls) {
  qvtest::ProgramFolder program;
  qvtest::writePrefsFile("Vehicles/Vehicle.ice", "class Vehicle\n  sub init(x as integer)\n  end sub\nend class\n");
  ICECompiler compiler;
  std::string errors;
  // The later steps say something about init only if Vehicle compiled, so a failure ends the test
  // here.
  ASSERT_TRUE(compiler.compile("Vehicles/Vehicle.ice", errors)) << errors;

  qvtest::writePrefsFile("Vehicles/Tank.ice",
                         "class Tank extends Vehicle\n  sub init(x as integer)\n    call super.init(x)\n  end sub\n"
                         "end class\n");
  EXPECT_TRUE(compiler.compile("Vehicles/Tank.ice", errors)) << errors;

  // This overwrites the first Tank. Its init takes an integer like Vehicle's, so the implicit call
  // fits and the call in go is the one thing wrong.
  qvtest::writePrefsFile("Vehicles/Tank.ice",
                         "class Tank extends Vehicle\n  sub init(x as integer)\n  end sub\n"
                         "  sub go()\n    call super.init(1)\n  end sub\nend class\n");
  EXPECT_FALSE(compiler.compile("Vehicles/Tank.ice", errors));
  EXPECT_NE(errors.find("go of class Tank cannot call the parent class's init here"), std::string::npos) << errors;
}
