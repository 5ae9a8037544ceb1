#include "language/LtExpr.h"

LtExpr::~LtExpr() = default;
