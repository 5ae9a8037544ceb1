#include "language/NegExpr.h"

NegExpr::~NegExpr() = default;
