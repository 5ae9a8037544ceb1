#include "language/MinusExpr.h"

MinusExpr::~MinusExpr() = default;
