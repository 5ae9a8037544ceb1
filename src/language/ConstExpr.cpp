/*
 * Gives the folding operations a fallback that lists a message and returns the node with its value
 * unchanged.
 */
#include "language/ConstExpr.h"

ConstExpr::~ConstExpr() = default;

namespace {
const char kBadFold[] = "BAD THINGS HAVE HAPPENED - ConstExpr::add called! (and it shouldn't be)";
}

ConstExpr* ConstExpr::add(ConstExpr*, ConstExpr*) {
  listing() << kBadFold << std::endl;
  return this;
}

ConstExpr* ConstExpr::multiply(ConstExpr*, ConstExpr*) {
  listing() << kBadFold << std::endl;
  return this;
}
