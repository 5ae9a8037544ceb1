/*
 * Turns a fixed list of tokens into the input of an SSYacc and keeps a log of its callbacks.
 * parse() pulls lexemes through nextLexeme() and calls the other overrides as it goes; tests set
 * onReduce before parsing and read the public vectors afterwards.
 */
#ifndef QV_TESTS_LANGUAGE_SCRIPTEDPARSER_H
#define QV_TESTS_LANGUAGE_SCRIPTEDPARSER_H

#include "language/parser/SSLexLexeme.h"
#include "language/parser/SSYacc.h"

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qvtest {

// A parser fed from a list of (token, text) pairs; it records every
// reduction and what it saw.
class ScriptedParser : public SSYacc {
public:
  ScriptedParser(const std::string& table, std::vector<std::pair<int32_t, std::string>> input)
      : SSYacc(table.c_str()), mInput(input.begin(), input.end()) {
    reset();
  }

  SSLexLexeme* nextLexeme() override {
    // Null tells the parser that the input has ended.
    if (mInput.empty()) return nullptr;
    auto [token, text] = mInput.front();
    mInput.pop_front();
    return SSLexLexeme::create(text.data(), uint32_t(text.size()), token, 1, ++mColumn, 0);
  }

  SSYaccStackElement* reduce(uint32_t production, uint32_t length) override {
    trace.push_back(production);
    // The hook runs while the right side is still on the stack, so it may call
    // elementFromProduction().
    if (onReduce) onReduce(production, length);
    // An empty right side has no first element to pass on, so it needs a new one.
    return length > 0 ? elementFromProduction(0) : newStackElement();
  }

  int cachedLexeme(SSLexLexeme* lexeme) override {
    cached.push_back(lexeme->text());
    return 0;
  }

  int error(uint32_t state, SSLexLexeme* lookahead) override {
    errors.push_back(std::string(lookahead->text()) + "@" + std::to_string(state));
    // The base class still decides how to recover; this override adds the log entry.
    return SSYacc::error(state, lookahead);
  }

  std::vector<uint32_t> trace;
  std::vector<std::string> cached;
  std::vector<std::string> errors;
  std::function<void(uint32_t, uint32_t)> onReduce;

private:
  std::deque<std::pair<int32_t, std::string>> mInput;
  uint32_t mColumn = 0;
};

}  // namespace qvtest

#endif
