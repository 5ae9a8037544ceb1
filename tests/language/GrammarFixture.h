#ifndef QV_TESTS_LANGUAGE_GRAMMARFIXTURE_H
#define QV_TESTS_LANGUAGE_GRAMMARFIXTURE_H

#include "CompilerTestSupport.h"

#include "language/BodyNode.h"
#include "language/ClassSymbol.h"
#include "language/EndProlog.h"
#include "language/GeneralSymbolTable.h"
#include "language/ICEParser.h"
#include "language/ProcNode.h"
#include "language/UserProcSymbol.h"
#include "util/XMsg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvtest {

// Parses ICE source with the game's grammar tables and actions, in a
// compilation of its own for the fixture's lifetime.
class GrammarTest : public ::testing::Test {
protected:
  GrammarTest() { XMsg::loadMessages(); }

  // The error lines the parse wrote ("" when it found nothing wrong).
  std::string parse(const std::string& source) {
    std::string path = mProgram.write("Sample.ice", source);
    ICEParser& parser = *ICEParser::getInstance();
    mResult = parser.parseFile(path.c_str(), (mProgram.path() + "/ICE.dfa").c_str(),
                               (mProgram.path() + "/ICE.llr").c_str());
    return parser.getErrorStream().str();
  }

  static ClassSymbol* findClass(const std::string& name) {
    return dynamic_cast<ClassSymbol*>(ICEParser::getInstance()->getClassTable().find(name, false));
  }
  static Symbol* member(const std::string& className, const std::string& name) {
    ClassSymbol* symbol = findClass(className);
    return symbol ? symbol->getMembers()->find(name, false) : nullptr;
  }
  static UserProcSymbol* procedure(const std::string& className, const std::string& name) {
    return dynamic_cast<UserProcSymbol*>(member(className, name));
  }
  // The statements of a procedure after its prologue.
  static std::vector<TreeNode*> statements(const std::string& className, const std::string& name) {
    std::vector<TreeNode*> result;
    UserProcSymbol* proc = procedure(className, name);
    if (!proc) return result;
    bool afterProlog = false;
    for (TreeNode* node : proc->getBody()->getBodyNode()->statements()) {
      if (afterProlog) result.push_back(node);
      afterProlog = afterProlog || dynamic_cast<EndProlog*>(node) != nullptr;
    }
    return result;
  }

  ProgramFolder mProgram;
  CompilerScope mScope;
  int mResult = 0;
};

// The number of lines of the text that hold the fragment.
inline size_t linesWith(const std::string& text, const std::string& fragment) {
  size_t count = 0;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    if (text.substr(start, end - start).find(fragment) != std::string::npos) ++count;
  }
  return count;
}

}  // namespace qvtest

#endif
