#ifndef QV_LANGUAGE_INITPROCSYMBOL_H
#define QV_LANGUAGE_INITPROCSYMBOL_H

#include "language/UserProcSymbol.h"

class InitProcNode;

// A class's "init" procedure: a sub without scope of its own, token SubID.
class InitProcSymbol : public UserProcSymbol {
public:
  static constexpr int kSubToken = 4;

  InitProcSymbol();
  ~InitProcSymbol() override;

  bool isInit() const override { return true; }
  InitProcNode* getInitNode() const;
};

#endif
