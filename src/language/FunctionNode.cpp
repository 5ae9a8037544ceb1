#include "language/FunctionNode.h"

FunctionNode::~FunctionNode() = default;
