/*
 * Holds just the out-of-line destructor of the conditions' base class.
 */
#include "language/CondExpr.h"

CondExpr::~CondExpr() = default;
