/*
 * Holds the fixture shared by the code generation tests. A test declares symbols through local,
 * var, method and makeClass, builds nodes on them, generates into mCode or a stream of its own,
 * and passes that to lines to get text it can compare. Classes and types have to be in place
 * first, so the constructor and the member initialisers do that work before a test body runs.
 */
#ifndef QV_TESTS_LANGUAGE_CODEGENTESTSUPPORT_H
#define QV_TESTS_LANGUAGE_CODEGENTESTSUPPORT_H

// Code generation from hand-built trees: a class Robot with a procedure
// whose frame class holds the locals, and the generated code as one line
// per instruction.

#include "CompilerTestSupport.h"

#include "language/ClassSymbol.h"
#include "language/CodeStream.h"
#include "language/GeneralSymbolTable.h"
#include "language/OpCode.h"
#include "language/OpComment.h"
#include "language/OpLabel.h"
#include "language/TypeList.h"
#include "language/UserProcSymbol.h"
#include "language/VarLvalue.h"
#include "language/VarSymbol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace qvtest {

class CodeGenTest : public ::testing::Test {
protected:
  // Label numbers come from counters that run on across streams; resetting them lets a test expect
  // $L1 as its first label.
  CodeGenTest() {
    OpCode::resetCounters();
    mRobot = makeClass("Robot");
    mFrame = new ClassSymbol("Robot.drive", 0, mRobot->getMembers()->newScope());
    mFrame->setType(TypeList::getInstance()->getUserType("Robot.drive", nullptr, mFrame));
  }

  ClassSymbol* makeClass(const std::string& name, ClassSymbol* base = nullptr) {
    auto symbol = new ClassSymbol(name, base ? base->getMembers() : nullptr);
    symbol->setType(TypeList::getInstance()->getUserType(name, base ? base->getType() : nullptr, symbol));
    return symbol;
  }

  // A variable of the procedure's frame.
  VarSymbol* local(const std::string& name, TypeInfo* type) {
    auto variable = new VarSymbol(name, type, 7);
    mFrame->getMembers()->add(variable);
    variable->setParent(mFrame);
    return variable;
  }
  VarLvalue* var(const std::string& name, TypeInfo* type) { return new VarLvalue(local(name, type)); }

  // A null result makes a sub and any other a function, which also selects the number passed to
  // UserProcSymbol.
  UserProcSymbol* method(ClassSymbol* owner, const std::string& name, TypeInfo* result,
                         std::vector<std::pair<std::string, TypeInfo*>> params = {}) {
    GeneralSymbolTable* scope = owner->getMembers()->newScope();
    for (const auto& param : params) scope->add(new VarSymbol(param.first, param.second, 6));
    auto procedure = new UserProcSymbol(name, result, result ? 5 : 4, scope);
    owner->getMembers()->add(procedure);
    procedure->setParent(owner);
    return procedure;
  }

  // One line per instruction: the mnemonic and the operand's listing text
  // without byte offsets and member numbers, labels as "$L1:", comment
  // lines as "// text", and " ; " and the note when there is one.
  static std::vector<std::string> lines(const CodeStream& code) {
    // Matches a blank and a bracketed number such as (12) or (0x1f), so a listing stays the same
    // when offsets or member numbers change.
    static const std::regex offsets(" \\((0x)?[0-9a-f]+\\)");
    static const std::regex blanks(" +");
    std::vector<std::string> out;
    for (const auto& op : code.instructions()) {
      std::string text = op->text();
      if (dynamic_cast<const OpComment*>(op.get())) {
        text = "// " + text.substr(4);
      } else {
        text = std::regex_replace(std::regex_replace(text, offsets, ""), blanks, " ");
        while (!text.empty() && text.back() == ' ') text.pop_back();
        if (dynamic_cast<const OpLabel*>(op.get())) {
          text += ":";
        } else {
          const std::string mnemonic = op->getMnemonic();
          // The listing's own spelling of the mnemonic is replaced by getMnemonic; min keeps
          // substr from throwing when the text is the shorter one.
          text = mnemonic + text.substr(std::min(mnemonic.size(), text.size()));
        }
      }
      if (!op->getComment().empty()) text += " ; " + op->getComment();
      out.push_back(text);
    }
    return out;
  }

  struct FreshTypes {
    FreshTypes() { TypeList::getInstance()->reset(); }
  };

  CompilerScope mScope;
  // Members are initialised in the order they are declared, so the type list is reset before the
  // lines below fetch their types. Further down, the reset would come after the fetch.
  FreshTypes mTypes;
  TypeInfo* mInteger = TypeList::getInteger();
  TypeInfo* mFloat = TypeList::getFloat();
  TypeInfo* mBoolean = TypeList::getBoolean();
  TypeInfo* mString = TypeList::getString();
  ClassSymbol* mRobot = nullptr;
  ClassSymbol* mFrame = nullptr;
  CodeStream mCode;
};

using Lines = std::vector<std::string>;

}  // namespace qvtest

#endif
