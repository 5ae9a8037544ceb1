#include "language/NeqExpr.h"

NeqExpr::~NeqExpr() = default;
