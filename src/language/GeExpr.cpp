#include "language/GeExpr.h"

GeExpr::~GeExpr() = default;
