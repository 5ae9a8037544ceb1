/*
 * Ties an exit label to its statement; records for one owner must not nest, since the destructor
 * stores null.
 */
#include "language/ExitGenInfo.h"

#include "language/TreeNode.h"

ExitGenInfo::ExitGenInfo(TreeNode& owner, OpLabel* exitLabel) : mOwner(owner), mExitLabel(exitLabel) {
  mOwner.setEgi(this);
}

ExitGenInfo::~ExitGenInfo() { mOwner.setEgi(nullptr); }
