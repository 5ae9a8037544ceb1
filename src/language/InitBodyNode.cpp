#include "language/InitBodyNode.h"

InitBodyNode::~InitBodyNode() = default;
