#include "language/GtExpr.h"

GtExpr::~GtExpr() = default;
