#include "LanguageTest.h"

#include "template/SymbolTable.h"
#include "template/ValuePrinter.h"

#include <new>

namespace {

using qvtest::LanguageTest;

class LimitsTest : public LanguageTest {
protected:
  // Runs the template and expects it to fail with the message.
  void expectFailure(const std::string& text, const std::string& message) {
    EXPECT_EQ(run(templateFile(text)), -1) << text.substr(0, 80);
    EXPECT_NE(mErr.str().find(message), std::string::npos) << text.substr(0, 80) << "\n" << mErr.str().substr(0, 400);
  }
  static std::string nested(int depth, const std::string& inner) {
    return std::string(depth, '(') + inner + std::string(depth, ')');
  }
};

TEST_F(LimitsTest, CallsNestedTooDeeplyEndTheRunWithAnError) {
  const char* const runaways[] = {
      "% FUNCTION down(n) IS BEGIN IF n = 0 THEN RETURN 0; END IF; RETURN down(n - 1); END;\n&down(20000)\n",
      "% FUNCTION again() IS BEGIN RETURN again(); END;\n&again()\n",
      // Each line the breakline function generates is a line for it again.
      "% FUNCTION breakline(line) IS BEGIN gen(first(line)); END;\none\n",
  };
  for (const char* text : runaways) expectFailure(text, "function calls nested more than 1000 deep");
  // The limit leaves recursion of any reasonable depth alone.
  EXPECT_EQ(output("% FUNCTION down(n) IS BEGIN IF n = 0 THEN RETURN 0; END IF; RETURN down(n - 1); END;\n"
                   "&down(990)\n"),
            "0\n");
}

TEST_F(LimitsTest, ExpressionsNestedTooDeeplyAreACompileError) {
  std::string assignments;
  for (int i = 0; i < 300; ++i) assignments += "y := ";
  std::string conditionals;
  for (int i = 0; i < 300; ++i) conditionals += "1 ? ";
  const std::string deep[] = {
      "% LOCAL x := " + nested(10000, "1") + ";\n",
      "% LOCAL x, y;\n% x := " + assignments + "1;\n",
      "&(" + conditionals + "1" + std::string(300, ':') + ")\n",
      "&(f" + std::string(5000, '(') + ")\n",
  };
  for (const std::string& text : deep) expectFailure(text, "expression nested more than 256 deep");
  EXPECT_EQ(output("&" + nested(250, "7") + "\n"), "7\n");
}

TEST_F(LimitsTest, AListFileNestedTooDeeplyIsNotRead) {
  for (const std::string& text : {std::string(4000, '('), nested(4000, "1")}) {
    file("lists/deep.lst", text);
    Kintrovash::List list;
    list.addInt("before", 1);
    mErr.str("");
    EXPECT_FALSE(list.readFile("lists/deep.lst", mErr));
    EXPECT_TRUE(list.empty());
    EXPECT_NE(mErr.str().find("expression nested more than 256 deep"), std::string::npos) << mErr.str();
    EXPECT_NE(mErr.str().find("Can't read file lists/deep.lst."), std::string::npos) << mErr.str();
  }
}

TEST_F(LimitsTest, ValuesTooDeepToPrintOrGenerate) {
  // A list holding the variable that holds the list.
  expectFailure("% GLOBAL a;\n% a := vcons(\"me\", a, nil);\n% gen(a);\n",
                "value nested more than 200 deep cannot be generated");
  kint::Object* self = kint::globalVariable("a");
  std::ostringstream printed;
  kint::printValue(self, printed);
  EXPECT_EQ(printed.str().substr(0, 30), "a -> (me => a -> (me => a -> (");
  EXPECT_NE(printed.str().find("..."), std::string::npos);
  EXPECT_LT(printed.str().size(), 10000u);
  kint::assignVariable(self, nullptr);  // the cycle would outlive the test

  // A list built deeper than a list file may be is neither printed nor saved.
  Kintrovash::List deep;
  for (int i = 0; i < 300; ++i) {
    Kintrovash::List outer;
    outer.addList("in", deep);
    deep = outer;
  }
  std::ostringstream out;
  EXPECT_FALSE(deep.print(out));
  EXPECT_EQ(out.str(), "");
}

// Memory that runs out is the language's fatal error, and the run fails.
TEST_F(LimitsTest, MemoryThatRunsOutIsTheAllocationError) {
#if defined(__SANITIZE_ADDRESS__)
  expectFailure("% LOCAL s := spaces(2147483647);\n", "kINTrOVASH error trying to allocate 2147483647-byte");
  expectFailure("% LOCAL s := left(\"x\", 2147483647);\n", "kINTrOVASH error trying to allocate 2147483647-byte");
#endif
  // An exception of the standard library's allocation does not leave the
  // interface either.
  class Exhausted : public kint::SourceFileProvider {
  public:
    std::unique_ptr<kint::SourceFile> findGameFile(const std::string&) override { throw std::bad_alloc(); }
    std::unique_ptr<kint::SourceFile> findFilesystemFile(const std::string&) override { throw std::bad_alloc(); }
  } exhausted;
  kint::setSourceFileProvider(&exhausted);
  EXPECT_EQ(run("text/any.mac"), -1);
  EXPECT_NE(mErr.str().find("kINTrOVASH error trying to allocate memory: out of memory"), std::string::npos)
      << mErr.str();
  Kintrovash::List list;
  std::ostringstream errors;
  EXPECT_FALSE(list.readFile("lists/any.lst", errors));
  EXPECT_NE(errors.str().find("kINTrOVASH error trying to allocate memory: out of memory"), std::string::npos)
      << errors.str();
  kint::setSourceFileProvider(mFiles.get());
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// A block the machine cannot give fails as a failed allocation would, where
// AddressSanitizer would otherwise end the process.
extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1:max_allocation_size_mb=1024";
}
#endif
