#include "language/AndExpr.h"

AndExpr::~AndExpr() = default;
