#include "language/LeExpr.h"

LeExpr::~LeExpr() = default;
