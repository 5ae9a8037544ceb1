#ifndef QV_LANGUAGE_PARSER_ICEYACCCLASS_H
#define QV_LANGUAGE_PARSER_ICEYACCCLASS_H

#include "language/parser/SSYacc.h"

#include <cstdint>

class ICEYaccStackElement;

// Clears what the grammar actions keep from one parsed file to the next.
void resetGrammarState();

// The parser of the ICE grammar over the parse table. Its reduce actions
// declare the file's classes (headers with or without EXTENDS, the class
// end with the renumbering of the members) and their member variables of
// built-in and class types, PRIVATE included; other productions pass their
// first element on. Its error hook reports the parser's own syntax errors
// with the expected tokens and recovers.
class ICEYaccClass : public SSYacc {
public:
  explicit ICEYaccClass(const char* tablePath);
  ~ICEYaccClass() override;

  SSYaccStackElement* newStackElement() override;
  SSYaccStackElement* reduce(uint32_t production, uint32_t length) override;
  int error(uint32_t state, SSLexLexeme* lookahead) override;

private:
  ICEYaccStackElement* element(uint32_t index) const;
  void declareClass(ICEYaccStackElement* head, ICEYaccStackElement* base, bool open);
  void endClass();
  void declareMember(ICEYaccStackElement* name, ICEYaccStackElement* type);
  void findClassType(ICEYaccStackElement* name);
};

#endif
