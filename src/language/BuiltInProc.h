#ifndef QV_LANGUAGE_BUILTINPROC_H
#define QV_LANGUAGE_BUILTINPROC_H

#include "language/ProcSymbol.h"

// A built-in function of the language (LEFT, SQRT and the like). Its ID is
// the built-in number that the call instruction carries. Each letter of
// argLetters adds one parameter: 'f' Float, 'h' Handler, 'i' Integer,
// 's' String, named by the letter and 'A', 'B', ... in order ("si" gives
// sA and iB). Any other letter is reported and adds no parameter.
class BuiltInProc : public ProcSymbol {
public:
  BuiltInProc(std::string name, TypeInfo* resultType, const char* argLetters, int builtinNumber);
  ~BuiltInProc() override;

  bool isUserProc() const override { return false; }
};

#endif
