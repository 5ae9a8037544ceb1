// Small wrong programs: each reports its error and none crashes the
// compiler or trips an internal check (the test run fails on either).

#include "GrammarFixture.h"

#include <string>

using qvtest::GrammarTest;

namespace {

// A class whose procedure go runs the statements of a case.
std::string inClass(const std::string& statements, const std::string& members = "") {
  // Gives each case one variable of each type under a short name: n, f, s, h, b, the array a, the
  // object o and the parameter p. Both arguments must end in a newline, because the text that
  // follows starts a new line of source. The extra members stand before half and go. T has an
  // array but writes no init, so it gets one without parameters, which is why new T(1) is told
  // that INIT takes 0 arguments unless a case adds its own.
  return "class T\n"
         "  n as integer\n  f as float\n  s as string\n  h as handler\n  b as boolean\n"
         "  a(3) as integer\n  o as T\n" +
         members +
         "  function half(x as float) as float\n    half = x / 2\n  end function\n"
         "  sub go(p as integer)\n" +
         statements +
         "  end sub\n"
         "end class\n";
}

const char kBase[] =
    "class A\n"
    "  private v as integer\n"
    "  sub init(x as integer)\n  end sub\n"
    "end class\n";

// The source is a std::string because most cases put it together from pieces, while the message
// can stay a pointer since it is a literal. It need only be part of the reported text, so the
// file, the line and the nearby word can be left out.
struct WrongProgram {
  std::string source;
  const char* message;
};

}  // namespace

// Cases are grouped by the part of the language they break, and a new one needs only a line in the
// table. Some pairs look alike but take different ways: -"x" is a literal whose sign cannot
// change, while -s is an operator on a wrong type. Where a message repeats a word of the source,
// the spelling is part of the check, as in exit DO, which must be answered with DO.
TEST_F(GrammarTest, WrongProgramsReportTheirErrorAndNeverCrash) {
  // Several cases sit just past a limit. 99999999999 and 0x1FFFFFFFF, which needs 33 bits, do not
  // fit in 32, and 1e999 is beyond the largest double, about 1.8e308. The 300 nested parentheses
  // are no error in themselves: the string inside must still be found to be of the wrong type for
  // n. Of the inits of B, those with no parameter or a float cannot pass an integer to A's and are
  // refused, while the one with an integer is accepted, so its case reports only the call in go.
  const WrongProgram cases[] = {
      // Statements.
      {inClass("    n = \"x\"\n"), "A value of type String cannot be assigned to a variable of type Integer"},
      {inClass("    n = go(1)\n"), "A value of type nothing cannot be assigned"},
      {inClass("    call half(1, 2)\n"), "half takes 1 arguments but was given 2"},
      {inClass("    call half(\"x\")\n"), "Argument 1 of half must be of type Float, not String"},
      {inClass("    exec n\n"), "A value of type Integer cannot be run with exec"},
      {inClass("    for s = 1 to 3\n    next\n"), "The variable of a for loop must be a number, not String"},
      {inClass("    for n = 1 to \"x\"\n    next\n"), "The final value of a for loop must be a number, not String"},
      {inClass("    for n = 1 to 3 step b\n    next\n"), "The step of a for loop must be a number, not Boolean"},
      {inClass("    for n = 1 to 3 step 0.0\n    next\n"), "The step of a for loop cannot be zero"},
      {inClass("    select case a\n    case 1\n    end select\n"), "Select case cannot choose by a value of type Array"},
      {inClass("    select case n\n    case 1, \"x\"\n    end select\n"),
       "A case value of type String cannot be compared with a selector of type Integer"},
      {inClass("    exit do\n"), "Exit do is not inside a do block"},
      {inClass("    do\n      exit DO\n    loop\n"), "Exit DO is not inside a DO block"},
      {inClass("    if n then\n    end if\n"), "A condition cannot be of type Integer"},
      {inClass("    if go(1) then\n    end if\n"), "A condition cannot be of type nothing"},
      {inClass("    do while s\n    loop\n"), "A condition cannot be of type String"},
      {inClass("    call o.go(1, 2)\n"), "go takes 1 arguments but was given 2"},
      // Expressions.
      {inClass("    n = -\"x\"\n"), "The sign of this value cannot be changed"},
      {inClass("    n = -s\n"), "Incompatible types for the operator Unary Minus"},
      {inClass("    n = -go(1)\n"), "Incompatible types for the operator Unary Minus"},
      {inClass("    b = not f\n"), "Incompatible types for the operator not"},
      {inClass("    s = s + s\n"), "Incompatible types for the operator +"},
      {inClass("    s = s & n\n"), "Incompatible types for the operator &"},
      {inClass("    s = 1 & s & s\n"), "Incompatible types for the operator &"},
      {inClass("    b = b and n\n"), "Incompatible types for the operator and"},
      {inClass("    b = (n = 1) and (n = 2) and n\n"), "Incompatible types for the operator and"},
      {inClass("    b = b or 1 or b\n"), "Incompatible types for the operator or"},
      {inClass("    b = s < n\n"), "Incompatible types for the operator <"},
      {inClass("    b = a = a\n"), "Incompatible types for the operator ="},
      {inClass("    f = s / 2\n"), "Incompatible types for the operator /"},
      // Operands.
      {inClass("    n = n(1)\n"), "n is not an array"},
      {inClass("    p = p(1)\n"), "p is not an array"},
      {inClass("    a(s) = 1\n"), "An index of a must be an integer, not String"},
      {inClass("    n = hbound(n)\n"), "Hbound needs an array, not Integer"},
      {inClass("    n = len(n)\n"), "Argument 1 of len must be of type String, not Integer"},
      {inClass("    s = left(s, s)\n"), "Argument 2 of left must be of type Integer, not String"},
      {inClass("    n = n.x\n"), "n has no members and cannot stand before a dot"},
      {inClass("    n = a.n\n"), "a has no members and cannot stand before a dot"},
      {inClass("    o = super\n"), "T has no parent class to call"},
      {inClass("    n = zz\n"), "Undefined variable zz"},
      {inClass("    o = new T(1)\n"), "INIT takes 0 arguments but was given 1"},
      {inClass("    n = 99999999999\n"), "The number 99999999999 is too large"},
      {inClass("    n = 0x1FFFFFFFF\n"), "The number 0x1FFFFFFFF is too large"},
      {inClass("    f = 1e999\n"), "The number 1e999 is too large"},
      {inClass("    call destroy()\n", "  sub destroy()\n  end sub\n"), "Destroy cannot be called directly"},
      {inClass("    h = init\n", "  sub init()\n  end sub\n"), "Init cannot be called directly"},
      {inClass("    call init()\n", "  sub init()\n  end sub\n"), "Init cannot be called directly"},
      // Declarations.
      {"const K = (len(\"ab\"))\n", "The value of the constant K is not a constant"},
      {"const K = (new Nowhere)\n", "Undefined class Nowhere"},
      {"class T\nend class\nconst K = (new T)\n", "The value of the constant K is not a constant"},
      {inClass("", "  z(n) as integer\n"), "This, super and the members of the object can only be used"},
      {inClass("", "  z(\"x\") as integer\n"), "The size of the array z must be an integer, not String"},
      {inClass("    dim(b) as integer\n"), "The size of the array dim must be an integer, not Boolean"},
      {inClass("", "  function init() as integer\n  end function\n"), "Init must be declared as a sub"},
      {inClass("", "  n as float\n"), "but found n"},
      {inClass("", "  sub go(q as integer)\n  end sub\n"), "The name go is already declared"},
      {std::string(kBase) + "class B extends a\n  sub init()\n  end sub\nend class\n",
       "The init of B must call the init of its parent class A itself"},
      {std::string(kBase) + "class B extends A\n  sub init(y as float)\n  end sub\nend class\n",
       "The init of B must call the init of its parent class A itself"},
      {std::string(kBase) + "class B extends A\n  sub init(x as integer)\n  end sub\n"
                            "  sub go()\n    call super.init(1)\n  end sub\nend class\n",
       "Sample.ice(10): go of class B cannot call the parent class's init here (near 'init')"},
      {std::string(kBase) + "class B extends A\n  sub init(x as integer)\n    x = 2\n    call super.init(x)\n"
                            "  end sub\nend class\n",
       "init of class B cannot call the parent class's init here"},
      {std::string(kBase) + "class B\n  sub go(q as A)\n    q.v = 1\n  end sub\nend class\n",
       "v is private and cannot be used here"},
      {std::string(kBase) + "class B\n  q as A\n  sub go()\n    q = new A\n  end sub\nend class\n",
       "New A needs the arguments of its init"},
      {std::string(kBase) + "class B\n  q as A\n  sub go()\n    q = new A(\"x\")\n  end sub\nend class\n",
       "Argument 1 of A.Init must be of type Integer, not String"},
      {"class C extends c\nend class\n", "The class C cannot extend itself"},
      {"class C\n  m as Nowhere\nend class\n", "Undefined class Nowhere"},
      {"class C extends Nowhere\nend class\n", "Undefined class Nowhere"},
      {"class C\n  sub m(x as integer)\n  end sub\nend class\n"
       "class D extends C\n  sub m(x as float)\n  end sub\nend class\n",
       "The name m is already declared"},
      {"class T\n  sub m(" + [] {
         // Builds p0 to p255, which is 256 parameters and so one more than the 255 allowed. The
         // first has no comma before it, since i is 0 there. The lambda is called on the spot
         // because the list is needed inside an initialiser.
         std::string list;
         for (int i = 0; i < 256; ++i) list += (i ? ", p" : "p") + std::to_string(i) + " as integer";
         return list;
       }() + ")\n  end sub\nend class\n",
       "m has more than 255 parameters"},
      {"const S = \"x\"\nconst N = -S\n", "The sign of this value cannot be changed"},
      {"class T\n  function f() as integer\n    exit FUNCTION\n  end function\nend class\n",
       "Exit FUNCTION is not inside a FUNCTION block"},
      {inClass("    n = " + std::string(300, '(') + "\"deep\"" + std::string(300, ')') + "\n"),
       "A value of type String cannot be assigned"},
      // Syntax that goes wrong part way.
      {inClass("    n = = 1\n"), "expected"},
      {inClass("    s = \"open\n"), "expected"},
      {inClass("    if n = 1 then garbage\n"), "expected"},
      {inClass("    for n = 1 to\n"), "expected"},
      {"class Broken\n  sub m(x as\n  end sub\nend class\n", "expected"},
      {"class Broken\n  sub m(\n", "expected"},
      {")))\n(((\nend class\n", "expected"},
      {"class Open\n  x as integer\n", "expected"},
      {inClass("    if n = 1 then\n      n = 2\n"), "expected"},
      {inClass("    do\n      for n = 1 to 2\n    loop\n"), "expected"},
  };
  for (const WrongProgram& c : cases) {
    // The cases declare T, A, B and C again and again, so each needs a compiler without the
    // classes of the one before; otherwise a name already declared could hide the error that is
    // looked for.
    qvtest::CompilerScope fresh;
    std::string errors = parse(c.source);
    // EXPECT lets the rest of the table run after a failure, and the source is printed because the
    // cases have no names.
    EXPECT_NE(errors.find(c.message), std::string::npos) << c.source << "\n-> " << errors;
    // At least one error, not exactly one: broken syntax can lead to further messages after the
    // first.
    EXPECT_GE(ICEParser::getInstance()->getErrorCount(), 1) << c.source;
  }
}

// A sign or not that cannot apply is reported at the operator, and the
// statement it stood in reports nothing more.
TEST_F(GrammarTest, AWrongUnaryOperatorIsReportedAtTheOperatorAlone) {
  // The message and the nearby word are kept apart so that each can be looked for by itself. The
  // word has to be the operator, so an error placed at the operand, such as s or f, fails even
  // when its message is right.
  const struct {
    const char* statement;
    const char* message;
    const char* near;
  } cases[] = {
      {"    n = -s\n", "Incompatible types for the operator Unary Minus", "(near '-')"},
      {"    n = -\"x\"\n", "The sign of this value cannot be changed", "(near '-')"},
      {"    b = not f\n", "Incompatible types for the operator not", "(near 'not')"},
  };
  for (const auto& c : cases) {
    // An exact count needs a start from zero, so the errors of the case before must not carry
    // over.
    qvtest::CompilerScope fresh;
    std::string errors = parse(inClass(c.statement));
    EXPECT_NE(errors.find(c.message), std::string::npos) << c.statement << "-> " << errors;
    EXPECT_NE(errors.find(c.near), std::string::npos) << c.statement << "-> " << errors;
    // Exactly one error: the failed operand is then assigned to n or b, and that assignment must
    // not complain about a type as well.
    EXPECT_EQ(ICEParser::getInstance()->getErrorCount(), 1) << c.statement << "-> " << errors;
  }
}
