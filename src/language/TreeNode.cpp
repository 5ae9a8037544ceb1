#include "language/TreeNode.h"

TreeNode::~TreeNode() = default;

void TreeNode::gen(CodeStream&) {}
