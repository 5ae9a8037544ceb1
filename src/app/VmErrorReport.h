#ifndef QV_APP_VMERRORREPORT_H
#define QV_APP_VMERRORREPORT_H

#include <string>

// Tells the player about a broken script once: an error text of a virtual
// machine becomes one VMBrokenUI event, and the same text again right after
// posts nothing.
class VmErrorReport {
public:
  // True when the text differs from the last one reported (it becomes the
  // last one); false for a repeat, and for an empty first text.
  bool isNew(const std::string& errorText);

private:
  std::string mLast;  // empty before the first report
};

// The virtual machines' error callback in the running game.
void reportVMError(const std::string& errorText);

#endif
