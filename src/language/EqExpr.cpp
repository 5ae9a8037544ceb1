#include "language/EqExpr.h"

EqExpr::~EqExpr() = default;
