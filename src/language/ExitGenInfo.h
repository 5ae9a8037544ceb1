#ifndef QV_LANGUAGE_EXITGENINFO_H
#define QV_LANGUAGE_EXITGENINFO_H


class OpLabel;
class TreeNode;

// The exit label of a statement whose code is being generated. Made on the
// generator's stack, it puts itself into the statement's exit-record field
// and clears the field again when it ends, on every path.
class ExitGenInfo {
public:
  ExitGenInfo(TreeNode& owner, OpLabel* exitLabel);
  ~ExitGenInfo();
  ExitGenInfo(const ExitGenInfo&) = delete;
  ExitGenInfo& operator=(const ExitGenInfo&) = delete;

  OpLabel* getExitLabel() const { return mExitLabel; }

private:
  TreeNode& mOwner;
  OpLabel* mExitLabel;
};

#endif
