#include "language/XorExpr.h"

XorExpr::~XorExpr() = default;
