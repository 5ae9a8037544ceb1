#ifndef QV_LANGUAGE_PARSER_SSYACCSTACKELEMENT_H
#define QV_LANGUAGE_PARSER_SSYACCSTACKELEMENT_H

#include "language/parser/SSLexLexeme.h"
#include "language/parser/SSRef.h"
#include "language/parser/SSRefCount.h"

#include <cstdint>

// One entry of the parser stack: the state it was pushed in and the lexeme
// of its symbol (the shifted lexeme, the "%error" lexeme, or none). Grammars
// derive their own elements to carry what their actions build.
class SSYaccStackElement : public SSRefCount {
public:
  SSYaccStackElement() = default;
  void destroy() override;
  ~SSYaccStackElement() override;

  SSLexLexeme* lexeme() const { return mLexeme.get(); }
  void setLexeme(SSLexLexeme* lexeme) { mLexeme = lexeme; }
  uint32_t state() const { return mState; }
  void setState(uint32_t state) { mState = state; }

private:
  uint32_t mState = 0;
  SSRef<SSLexLexeme> mLexeme;
};

#endif
