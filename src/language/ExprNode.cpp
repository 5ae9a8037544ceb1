#include "language/ExprNode.h"

ExprNode::~ExprNode() = default;
