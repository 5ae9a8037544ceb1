#ifndef QV_TESTS_TEMPLATE_LANGUAGETEST_H
#define QV_TESTS_TEMPLATE_LANGUAGETEST_H

#include "TemplateTest.h"

#include "support/TestHome.h"
#include "template/FileDictionary.h"
#include "template/Kintrovash.h"
#include "template/Lexer.h"
#include "template/SourceFile.h"
#include "template/SymbolTable.h"
#include "template/TemplateRunner.h"
#include "template/ValuePrinter.h"

#include <sys/stat.h>

#include <sstream>
#include <string>

namespace qvtest {

// Game files under a temporary program directory of the test's own.
class TempGameFiles : public kint::SourceFileProvider {
public:
  explicit TempGameFiles(std::string root) : mRoot(std::move(root)) {}
  std::unique_ptr<kint::SourceFile> findGameFile(const std::string& name) override {
    return findFilesystemFile(mRoot + "/" + name);
  }
  std::unique_ptr<kint::SourceFile> findFilesystemFile(const std::string& path) override {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
    return kint::makeDiskSourceFile(path);
  }
  const std::string& root() const { return mRoot; }

private:
  std::string mRoot;
};

// Templates and list files written by the test into its own program
// directory, run through the embedding interface. Every test starts with
// an empty file dictionary and the lexer's default settings.
class LanguageTest : public TemplateTest {
protected:
  void SetUp() override {
    TemplateTest::SetUp();
    mFiles = std::make_unique<TempGameFiles>(makeTempDir("kint"));
    kint::setSourceFileProvider(mFiles.get());
    kint::resetLexerSettings();
    kint::resetTokens();
  }
  void TearDown() override {
    kint::clearFileDict();
    kint::setSourceFileProvider(nullptr);
    kint::resetLexerSettings();
    TemplateTest::TearDown();
  }

  // Writes a game file (name relative to the program directory).
  std::string file(const std::string& name, const std::string& text) {
    std::string path = mFiles->root() + "/" + name;
    for (size_t slash = path.find('/', mFiles->root().size() + 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
      ::mkdir(path.substr(0, slash).c_str(), 0755);
    }
    EXPECT_TRUE(writeFile(path, text));
    return path;
  }

  // A new template file of its own; templates stay compiled under their name.
  std::string templateFile(const std::string& text) {
    std::string name = "text/t" + std::to_string(++mCount) + ".mac";
    file(name, text);
    return name;
  }

  // Runs a template over a bound list; returns the run's result.
  int run(const std::string& name, const Kintrovash::List& args = Kintrovash::List()) {
    mOut.str("");
    mErr.str("");
    Kintrovash language;
    return language.runTemplate(name, args, mOut, mErr);
  }
  // Runs a template text and returns what it wrote (the errors on failure).
  std::string output(const std::string& text, const Kintrovash::List& args = Kintrovash::List()) {
    int result = run(templateFile(text), args);
    return result == 0 ? mOut.str() : "FAILED " + std::to_string(result) + ": " + mErr.str();
  }

  // The value of one expression at run time, in the text form of lists.
  std::string evaluate(const std::string& expression) {
    std::string text = "% GLOBAL result;\n% result := " + expression + ";\n";
    int result = run(templateFile(text));
    if (result != 0) return "FAILED: " + mErr.str();
    std::ostringstream printed;
    kint::printValue(kint::globalVariable("result")->mB.mObject, printed);
    kint::assignVariable(kint::globalVariable("result"), nullptr);
    return printed.str();
  }

  std::unique_ptr<TempGameFiles> mFiles;
  int mCount = 0;
};

}  // namespace qvtest

#endif
