#include "language/OrExpr.h"

OrExpr::~OrExpr() = default;
