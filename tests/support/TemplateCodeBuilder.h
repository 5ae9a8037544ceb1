#ifndef QV_TESTS_SUPPORT_TEMPLATECODEBUILDER_H
#define QV_TESTS_SUPPORT_TEMPLATECODEBUILDER_H

// Hand assembly of template-language opcode chains, for tests that run the
// interpreter without the template compiler. Header only, so that the shared
// test support does not depend on the template library.

#include "template/BlockAllocator.h"
#include "template/BuiltinTable.h"
#include "template/CatchPoint.h"
#include "template/Cleanup.h"
#include "template/FunctionRecord.h"
#include "template/Interpreter.h"
#include "template/KintError.h"
#include "template/ErrorReport.h"
#include "template/Object.h"
#include "template/OpcodeEmitter.h"
#include "template/OpcodeTable.h"
#include "template/OutputArea.h"
#include "template/Ref.h"
#include "template/TemplateFile.h"

#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qvtest {

// A template file held in memory: gives opcode nodes a file name and lets
// TARGET_GEN read its lines again.
class FakeTemplateFile : public kint::TemplateFile {
public:
  FakeTemplateFile(std::string name, std::string text) : mName(std::move(name)), mText(std::move(text)) {}
  const char* fileName() const override { return mName.c_str(); }
  bool seekTo(long offset) override {
    if (offset < 0 || static_cast<size_t>(offset) > mText.size()) return false;
    mPosition = static_cast<size_t>(offset);
    return true;
  }
  int readChunk(char* buffer, int size) override {
    if (mPosition >= mText.size() || size < 2) return -1;
    int length = 0;
    while (length < size - 1 && mPosition < mText.size()) {
      char c = mText[mPosition++];
      if (c == '\r' && mPosition < mText.size() && mText[mPosition] == '\n') continue;
      buffer[length++] = c;
      if (c == '\n') break;
    }
    buffer[length] = '\0';
    return length;
  }

private:
  std::string mName;
  std::string mText;
  size_t mPosition = 0;
};

// Emits nodes at the tail of a chain. Labels are named by the test; a jump
// to a label not yet placed waits for it like a compiled forward jump.
class TemplateCodeBuilder {
public:
  // A chain of its own, freed with the builder.
  explicit TemplateCodeBuilder(kint::TemplateFile* file = nullptr)
      : mHead(&mOwnHead), mTail(&mOwnHead), mOwnsChain(true), mPosition{file, 1} {}
  // Builds into a chain owned elsewhere (such as a function's code).
  TemplateCodeBuilder(kint::OpcodeNode** head, kint::TemplateFile* file)
      : mHead(head), mTail(head), mOwnsChain(false), mPosition{file, 1} {
    *head = nullptr;
  }
  ~TemplateCodeBuilder() {
    mLabels.clear();
    if (mOwnsChain) kint::freeChain(mOwnHead);
  }
  TemplateCodeBuilder(const TemplateCodeBuilder&) = delete;
  TemplateCodeBuilder& operator=(const TemplateCodeBuilder&) = delete;

  kint::OpcodeNode* chain() const { return *mHead; }
  kint::OpcodeNode**& tail() { return mTail; }
  const kint::SourcePosition& position() const { return mPosition; }

  // The line that the following nodes carry.
  TemplateCodeBuilder& at(uint32_t line) {
    mPosition.mLine = line;
    return *this;
  }
  TemplateCodeBuilder& op(kint::Op code) {
    kint::emit(mTail, mPosition, kint::opcode(code));
    return *this;
  }
  TemplateCodeBuilder& ops(std::initializer_list<kint::Op> codes) {
    for (kint::Op code : codes) op(code);
    return *this;
  }
  TemplateCodeBuilder& with(kint::Op code, kint::Object* operand) {
    kint::emitWithOperand(mTail, mPosition, kint::opcode(code), operand);
    return *this;
  }
  TemplateCodeBuilder& push(kint::Object* value) { return with(kint::Op::PUSH, value); }
  TemplateCodeBuilder& pushInt(int32_t value) { return push(kint::makeInteger(value)); }
  TemplateCodeBuilder& pushText(const std::string& text) { return push(kint::makeString(text.size(), text.data())); }
  TemplateCodeBuilder& pushNil() { return push(nullptr); }
  // PUSH value, GEN: writes the value to the output.
  TemplateCodeBuilder& gen(kint::Object* value) { return push(value).op(kint::Op::GEN); }
  TemplateCodeBuilder& genText(const std::string& text) { return pushText(text).op(kint::Op::GEN); }
  TemplateCodeBuilder& call(kint::Object* function) { return with(kint::Op::CALL, function); }
  TemplateCodeBuilder& builtin(const char* name) {
    kint::emitBuiltinCall(mTail, mPosition, kint::findBuiltin(name)->mHandler);
    return *this;
  }
  TemplateCodeBuilder& jump(kint::Op code, const std::string& name) {
    kint::Object* target = labelSymbol(name);
    if (kint::isSymbolOfType(target, kint::SymbolLabel)) {
      kint::emitJump(mTail, mPosition, kint::opcode(code), target->mB.mLabelLink);
    } else {
      kint::emit_unresolved(mTail, mPosition, kint::opcode(code), target);
    }
    return *this;
  }
  TemplateCodeBuilder& label(const std::string& name) {
    kint::placeTarget(labelSymbol(name), mTail);
    return *this;
  }
  // An IF_LIST or IF_RANGE node whose sub-chain the callback builds.
  template <typename Build>
  TemplateCodeBuilder& subchain(kint::Op code, Build build) {
    kint::OpcodeNode* node = kint::emit(mTail, mPosition, kint::opcode(code));
    kint::OpcodeNode** mainTail = mTail;
    kint::startSubchain(mTail, &node->mOperand.mSubchain);
    build(*this);
    mTail = mainTail;
    return *this;
  }
  // A variable made once per name and kept by the builder.
  kint::Object* variable(const std::string& name) { return symbolNamed(mVariables, name, kint::SymbolVariable); }

private:
  kint::Object* labelSymbol(const std::string& name) { return symbolNamed(mLabels, name, kint::SymbolUnresolved); }

  static kint::Object* symbolNamed(std::map<std::string, kint::Ref>& symbols, const std::string& name,
                                   kint::SymbolType type) {
    auto found = symbols.find(name);
    if (found != symbols.end()) return found->second.get();
    kint::Ref symbol(kint::makeSymbol(name.c_str(), type));
    kint::Object* raw = symbol.get();
    symbols.emplace(name, std::move(symbol));
    return raw;
  }

  kint::OpcodeNode* mOwnHead = nullptr;
  kint::OpcodeNode** mHead;
  kint::OpcodeNode** mTail;
  bool mOwnsChain;
  kint::SourcePosition mPosition;
  std::map<std::string, kint::Ref> mVariables;
  std::map<std::string, kint::Ref> mLabels;
};

// A template function made by hand: parameters with optional defaults, the
// variables that every call resets, and a code chain built with code().
class TemplateFunction {
public:
  struct Parameter {
    const char* mName;
    kint::Object* mDefault;
  };

  TemplateFunction(const char* name, std::initializer_list<Parameter> parameters,
                   std::initializer_list<const char*> variables, kint::TemplateFile* file = nullptr)
      : mSymbol(kint::makeSymbol(name, kint::SymbolFunction)) {
    auto* record = static_cast<kint::FunctionRecord*>(
        kint::allocBlock(sizeof(kint::FunctionRecord), kint::kFunctionTag));
    *record = kint::FunctionRecord{nullptr, nullptr, nullptr, nullptr, 0};
    mSymbol.get()->mB.mFunction = record;
    record->mParameters = chainOf(parameters);
    std::vector<Parameter> names;
    for (const char* variable : variables) names.push_back(Parameter{variable, nullptr});
    record->mVariables = chainOf(names);
    mCode = std::make_unique<TemplateCodeBuilder>(&record->mCode, file);
  }
  ~TemplateFunction() {
    // The code may call this function: detaching it first breaks the cycle.
    kint::OpcodeNode* code = record()->mCode;
    record()->mCode = nullptr;
    mCode.reset();
    kint::Ref keep(mSymbol.get());
    mSymbol = kint::Ref();
    kint::freeChain(code);
  }
  TemplateFunction(const TemplateFunction&) = delete;
  TemplateFunction& operator=(const TemplateFunction&) = delete;

  kint::Object* symbol() const { return mSymbol.get(); }
  kint::FunctionRecord* record() const { return mSymbol.get()->mB.mFunction; }
  TemplateCodeBuilder& code() { return *mCode; }
  // One of the function's reset variables, by name.
  kint::Object* variable(const char* name) const {
    for (kint::Object* v = record()->mVariables; v != nullptr; v = v->mC) {
      if (std::strcmp(v->mA.mName, name) == 0) return v;
    }
    return nullptr;
  }
  // Adds a variable to the reset chain (the compiler's private variables).
  kint::Object* addVariable(const char* name) {
    kint::Object* symbol = kint::makeSymbol(name, kint::SymbolVariable);
    kint::Object** link = &record()->mVariables;
    while (*link != nullptr) link = &(*link)->mC;
    kint::addRef(symbol);
    *link = symbol;
    return symbol;
  }

private:
  template <typename Parameters>
  static kint::Object* chainOf(const Parameters& entries) {
    kint::Object* head = nullptr;
    kint::Object** link = &head;
    for (const Parameter& entry : entries) {
      kint::Object* symbol = kint::makeSymbol(entry.mName, kint::SymbolVariable);
      kint::assignVariable(symbol, entry.mDefault);
      kint::addRef(symbol);
      *link = symbol;
      link = &symbol->mC;
    }
    return head;
  }

  kint::Ref mSymbol;
  std::unique_ptr<TemplateCodeBuilder> mCode;
};

// Runs a chain the way a template run does: an error that reaches the
// outermost catch point ends the run with the fatal "Code generation
// aborted."; a successful run copies the output areas; the clean-ups run
// after every run. Returns 0 or -1.
inline int runChainAsTemplate(kint::OpcodeNode* chain) {
  int result = 0;
  try {
    kint::CatchPoint catchPoint;
    try {
      kint::runChain(chain);
      kint::flushAreas();
    } catch (const kint::ErrorUnwind&) {
      if (catchPoint.errorCode() == 0) throw;
      kint::error("Code generation aborted.");
    }
  } catch (const kint::KintError&) {
    result = -1;
  }
  kint::Cleanup<kint::kRunCleanups>::runAll();
  return result;
}

}  // namespace qvtest

#endif
