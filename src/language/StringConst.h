/*
 * Holds a string literal typed as String; the text stays in the node and enters the constant pool
 * only when code is generated.
 */
#ifndef QV_LANGUAGE_STRINGCONST_H
#define QV_LANGUAGE_STRINGCONST_H

#include "language/ConstExpr.h"

#include <string>

// A String constant.
class StringConst : public ConstExpr {
public:
  explicit StringConst(const char* text);
  explicit StringConst(std::string text);
  ~StringConst() override;

  const std::string& getText() const { return mText; }

  void xgen(CodeStream& code) override;
  void dump(int level) override;

private:
  std::string mText;
};

#endif
