#ifndef QV_ASSETS_DIRECTORYGUARD_H
#define QV_ASSETS_DIRECTORYGUARD_H

#include <string>

// Changes the working directory of the process for its lifetime and goes
// back to the one it remembered on every way out, but only when a change
// succeeded.
class DirectoryGuard {
public:
  DirectoryGuard() { saveCurrent(); }
  explicit DirectoryGuard(const std::string& directory);
  ~DirectoryGuard();
  DirectoryGuard(const DirectoryGuard&) = delete;
  DirectoryGuard& operator=(const DirectoryGuard&) = delete;

  // Remembers the working directory; a failure leaves the remembered one.
  void saveCurrent();
  bool changeTo(const std::string& directory);

private:
  std::string mSaved;
  bool mChanged = false;
};

#endif
