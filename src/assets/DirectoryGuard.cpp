/*
 * Switches the process-wide working directory and restores the saved one on destruction.
 */
#include "assets/DirectoryGuard.h"

#include <climits>
#include <unistd.h>

DirectoryGuard::DirectoryGuard(const std::string& directory) {
  // Must come before the change, since getcwd would afterwards return the new directory.
  saveCurrent();
  changeTo(directory);
}

DirectoryGuard::~DirectoryGuard() {
  if (mChanged && !mSaved.empty()) (void)!chdir(mSaved.c_str());
}

void DirectoryGuard::saveCurrent() {
  char buffer[PATH_MAX];
  if (getcwd(buffer, sizeof buffer) != nullptr) mSaved = buffer;
}

bool DirectoryGuard::changeTo(const std::string& directory) {
  if (chdir(directory.c_str()) != 0) return false;
  mChanged = true;
  return true;
}
