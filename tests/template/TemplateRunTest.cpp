/*
 * Runs whole template texts from compilation to output and compares what they write, the number
 * they return and the messages they leave. Most tests are tables: output() takes a text and gives
 * back what it wrote, while templateFile() and run() serve where the result or the messages
 * matter. In the texts, lines that begin with % are code, other lines are copied, and & starts a
 * substitution, unless OPTIONS or MACRO changes this. Run results are 0 for a clean run, a
 * positive number after warnings and -1 for a run that was stopped.
 */
#include "LanguageTest.h"

#include "template/CompileState.h"
#include "template/KintError.h"

namespace {

using qvtest::LanguageTest;

// name only labels a failed comparison; text is the complete template.
struct Case {
  const char* name;
  const char* text;
  const char* output;
};

class TemplateRunTest : public LanguageTest {};

TEST_F(TemplateRunTest, StatementsProduceTheirOutput) {
  // Some results follow from less obvious rules. In "variable then parenthesis" x is no function,
  // so (y) stays text after the 7. In "for tagged with tag expression" the tag B matches "b"
  // whatever its case, which gives 2. In "static init once, local each call" s goes on from 1 to 2
  // while l starts at 0 again, hence 1/1 and 2/1.
  const Case cases[] = {
      {"plain lines", "one\ntwo\n", "one\ntwo\n"},
      {"code between text lines", "a\n% LOCAL n := 2;\nb &n\n", "a\nb 2\n"},
      {"substitutions", "% LOCAL name := \"Buggy\", n := 4;\nName: &name and &(n + 1).\n",
       "Name: Buggy and 5.\n"},
      {"flag first pushes nil", "&(1 + 1) wheels\n", "2 wheels\n"},
      {"call in text", "% FUNCTION twice(x) IS BEGIN RETURN x * 2; END;\n=&twice(21)!\n", "=42!\n"},
      {"variable then parenthesis", "% LOCAL x := 7;\n&x(y)\n", "7(y)\n"},
      {"if elsif else", "% LOCAL n := 2;\n% IF n = 1 THEN\none\n% ELSIF n = 2 THEN\ntwo\n% ELSE\nmany\n% END IF;\n",
       "two\n"},
      {"if without else", "% IF 0 THEN\nnever\n% END IF;\nafter\n", "after\n"},
      {"loop with exit when", "% LOCAL i := 0;\n% LOOP\n%   i := i + 1;\n%   IF i > 3 THEN EXIT; END IF;\n&i\n% END LOOP;\n",
       "1\n2\n3\n"},
      {"while", "% LOCAL i := 3;\n% WHILE i > 0 LOOP\n&i\n%   i -= 1;\n% END LOOP;\n", "3\n2\n1\n"},
      {"case", "% FUNCTION kind(x) IS BEGIN\n%  CASE x IS WHEN 1 => RETURN \"one\"; WHEN 2, 3 => RETURN \"few\";\n"
               "%  WHEN OTHERS => RETURN \"many\"; END CASE;\n% END;\n&kind(1) &kind(3) &kind(9)\n",
       "one few many\n"},
      {"for over a list", "% FOR v IN (1, 2, 3) LOOP\n&v\n% END LOOP;\n", "1\n2\n3\n"},
      {"for reverse over a range", "% FOR v IN REVERSE 1 .. 3 LOOP\n&v\n% END LOOP;\n", "3\n2\n1\n"},
      {"for tagged", "% FOR v IN (a => 1, b => 2) TAGGED t IN LOOP\n&t=&v\n% END LOOP;\n", "a=1\nb=2\n"},
      {"for tagged with tag expression", "% FOR v IN (a => 1, B => 2, c => 3) TAGGED \"b\" LOOP\n&v\n% END LOOP;\n",
       "2\n"},
      {"for over a variable", "% LOCAL s := \"x\";\n% FOR v IN s LOOP\n[&v]\n% END LOOP;\n", "[x]\n"},
      {"goto forward", "% GOTO skip;\nnever\n% << skip >>\nlanded\n", "landed\n"},
      {"speclist dot", "&.count items\n", "3 items\n"},
      {"bare name is a speclist term", "% LOCAL n := count + 1;\n&n\n", "4\n"},
      {"compound assignment", "% LOCAL s := \"a\", l := (1, 2);\n% s &= \"b\"; l ,= (3, 4);\n&s &length(l)\n", "ab 4\n"},
      {"conditional", "&(1 < 2 ? \"yes\" : \"no\")\n", "yes\n"},
      {"and or not", "&(1 AND 0 OR NOT 0)\n", "1\n"},
      {"static init once, local each call",
       "% FUNCTION f() IS BEGIN STATIC s := 0; LOCAL l := 0; s += 1; l += 1; RETURN s & \"/\" & l; END;\n"
       "&f() &f()\n",
       "1/1 2/1\n"},
      {"global shared", "% GLOBAL g; g := 5;\n% FUNCTION f() IS BEGIN GLOBAL g; RETURN g; END;\n&f()\n", "5\n"},
      {"options change the substitution syntax",
       "% OPTIONS SUBFLAG(\"$\") SUBDOT(\"!\");\n$!count & more\n", "3 & more\n"},
      {"options macroflag", "% OPTIONS MACROFLAG(\"#\", 1);\n # not code\n#LOCAL x := 1;\n", " # not code\n"},
      {"macro mode", "% MACRO;\nLOCAL x := 9;\nTARGET;\n&x\n", "9\n"},
  };
  for (const Case& c : cases) {
    Kintrovash::List args;
    // The value behind &.count and the bare name count, so count + 1 gives 4.
    args.addInt("count", 3);
    EXPECT_EQ(output(c.text, args), c.output) << c.name;
    // The OPTIONS cases change the flag characters; the reset lets the next case start from the
    // usual % and & again.
    kint::resetLexerSettings();
  }
}

TEST_F(TemplateRunTest, RecursiveFunctionsAndBinding) {
  // Every level must keep its own n, since the multiplication takes place after the inner call has
  // returned.
  EXPECT_EQ(output("% FUNCTION fact(n) IS BEGIN\n%   IF n <= 1 THEN RETURN 1; END IF;\n"
                   "%   RETURN n * fact(n - 1);\n% END fact;\n&fact(10)\n"),
            "3628800\n");
  // A call before the definition compiles; FOR variables are kept per call.
  EXPECT_EQ(output("% LOCAL data := (1, (2, 3), 4);\n&sum(data)\n% FUNCTION sum(l) IS BEGIN\n%  LOCAL total := 0;\n"
                   "%  FOR item IN l LOOP\n%    IF type(item) = \"L\" THEN total += sum(item); ELSE total += item; END IF;\n"
                   "%  END LOOP;\n%  RETURN total;\n% END;\n"),
            "10\n");
  const char* function = "% FUNCTION f(a; b := 2) IS BEGIN RETURN arglist; END;\n";
  // An untagged argument is named by its position, so the 5 in f(b => 7, 5) becomes a second b.
  // The tag B does not count as b here, and the default is still added. A parameter with neither
  // argument nor default, such as a in f(), is left out. With => the list itself supplies the
  // arguments, and the 3 has no parameter to name it.
  struct Binding {
    const char* call;
    const char* output;
  } bindings[] = {
      {"f(5)", "(a => 5, b => 2)"},
      {"f(b => 7, 5)", "(b => 7, b => 5)"},
      {"f(B => 7)", "(B => 7, b => 2)"},
      {"f()", "(b => 2)"},
      {"f(=> (1, 2, 3))", "(a => 1, b => 2, 3)"},
  };
  for (const Binding& b : bindings) {
    std::string text = std::string(function) + "% gen(" + b.call + ", eol);\n";
    EXPECT_EQ(output(text), std::string(b.output) + "\n") << b.call;
  }
}

TEST_F(TemplateRunTest, CompileErrorsStopTheRun) {
  // message is a part of the error text, found anywhere in it. An EXIT inside a function stays
  // illegal even when the function is called from a loop, and a jump or call that is never
  // resolved is reported with its lines.
  struct Failure {
    const char* text;
    const char* message;
  } failures[] = {
      {"% LOCAL x := 10 / 0;\n", "division by constant 0"},
      {"% EXIT;\n", "EXIT is illegal outside of a loop"},
      {"% FUNCTION f() IS BEGIN EXIT; END;\n% LOOP f(); END LOOP;\n", "EXIT is illegal outside of a loop"},
      {"% RETURN 1;\n", "RETURN is illegal outside of a function"},
      {"% x := nothere(1);\n", "Function nothere unresolved: line(s) 1\n"},
      {"% GOTO nowhere;\n", "Label nowhere unresolved: line(s) 1\n"},
      {"% a = b = c;\n", "found \"=\" instead of required \";\""},
      {"% ELSE\n", "control structure nesting error:  ELSE outside of IF"},
      {"% END IF;\n", "control structure nesting error:  end IF found outside IF"},
      {"% IF 1 THEN\n", "found \"\" instead of required \"end if\""},
      {"% LOCAL a; LOCAL a;\n", "Symbol a already defined"},
      {"% x := g(); LOCAL g;\n", "Erroneous CALL to non-function g at line(s) 1"},
      {"% 5 := 1;\n", "illegal target of assignment"},
      {"text &\n", "invalid substitution syntax"},
      {"text &(1 +\n", "invalid substitution syntax"},
      {"% INCLUDE \"text/none.inc\";\n", "Can't open file \"text/none.inc\"."},
  };
  for (const Failure& f : failures) {
    std::string name = templateFile(f.text);
    EXPECT_EQ(run(name), -1) << f.text;
    EXPECT_NE(mErr.str().find(f.message), std::string::npos) << f.text << mErr.str();
    // Whatever the cause, the closing message must be there as well.
    EXPECT_NE(mErr.str().find("Code generation aborted."), std::string::npos) << f.text;
  }
}

TEST_F(TemplateRunTest, TheTemplateStackIsAskedForOnlyWhileATemplateIsEntered) {
  // ask is a plain function pointer, which works because the lambdas capture nothing.
  struct Query {
    void (*ask)();
    const char* message;
  } queries[] = {
      {[] { kint::cur_template(); }, "kINTrOVASH error:  cur_template called with no current template!\n"},
      {[] { kint::cur_breakline(); }, "kINTrOVASH error:  cur_breakline called with no current template!\n"},
      {[] { kint::call_table(); }, "kINTrOVASH error:  call_table called without a current template!\n"},
  };
  for (const Query& q : queries) {
    mErr.str("");
    // No template has been entered here, so each call writes its message and then throws.
    EXPECT_THROW(q.ask(), kint::KintError) << q.message;
    EXPECT_EQ(mErr.str(), q.message);
  }
}

TEST_F(TemplateRunTest, IncludeAndEnter) {
  file("text/part.inc", "included &x\n");
  file("text/inner.mac", "% FUNCTION shout(s) IS BEGIN RETURN upper(s); END;\ninner\n");
  // The included text is compiled as part of the including template and therefore sees its local
  // x.
  EXPECT_EQ(output("% LOCAL x := 1;\n% INCLUDE \"text/part.inc\";\nafter\n"), "included 1\nafter\n");
  EXPECT_EQ(output("before\n% ENTER \"text/inner.mac\";\nafter\n"), "before\ninner\nafter\n");
  // A template that enters itself is refused with a warning and goes on.
  std::string name = "text/self.mac";
  file(name, "self\n% ENTER \"text/self.mac\";\n");
  EXPECT_EQ(run(name), 0);
  // "self" appears once: the inner ENTER is skipped, and the warning leaves the result at 0.
  EXPECT_EQ(mOut.str(), "self\n");
  EXPECT_NE(mErr.str().find("Template file text/self.mac is already in use, recursion not allowed."),
            std::string::npos);
}

TEST_F(TemplateRunTest, WarningLevelsAndAborts) {
  std::string warned = templateFile("% warning(2, \"two\"); warning(1, \"one\");\n&warning(3, \"three\")\n");
  EXPECT_EQ(run(warned), 3);
  EXPECT_EQ(mErr.str(), "Level 2 warning: two\nLevel 1 warning: one\nLevel 3 warning: three\n");
  // The substitution writes the value of warning(3, ...), which is its level, while the message
  // goes to the error stream.
  EXPECT_EQ(mOut.str(), "3\n");
  std::string clean = templateFile("clean\n");
  // The warnings of the run before must not carry over into this result.
  EXPECT_EQ(run(clean), 0);
  EXPECT_EQ(mOut.str(), "clean\n");
  std::string aborted = templateFile("before\n% abort(5, \"stop\");\n");
  // An abort returns -1, not the level 5 it was given.
  EXPECT_EQ(run(aborted), -1);
  EXPECT_NE(mErr.str().find("Level 5 error:   stop\n"), std::string::npos);
  EXPECT_NE(mErr.str().find("ABORT routine terminating processing"), std::string::npos);
  // A run after an abort must start afresh; neither the error nor the text "before" may show in
  // it.
  EXPECT_EQ(run(clean), 0);
  EXPECT_EQ(mOut.str(), "clean\n");
  EXPECT_EQ(run("text/missing.mac"), -1);
  EXPECT_NE(mErr.str().find("unable to open file \"text/missing.mac\"."), std::string::npos);
  EXPECT_EQ(run(clean), 0);
}

}  // namespace
