#include "language/TimesExpr.h"

TimesExpr::~TimesExpr() = default;
