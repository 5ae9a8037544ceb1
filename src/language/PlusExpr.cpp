#include "language/PlusExpr.h"

PlusExpr::~PlusExpr() = default;
