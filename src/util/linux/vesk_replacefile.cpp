/*
 * Replaces a file in one step by way of a temporary neighbour, which is flushed and closed before
 * it takes the target's name.
 */
#include "util/linux/vesk_replacefile.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr mode_t kNewFileMode = 0644;

bool writeAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      // A signal before any byte was written is no failure; a short write continues from done.
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

void vesk_ignorefilesizesignal() { std::signal(SIGXFSZ, SIG_IGN); }

int vesk_replacefile(const std::string& path, const std::string& bytes, int& error) {
  vesk_ignorefilesizesignal();
  std::vector<char> temp(path.begin(), path.end());
  const char suffix[] = ".XXXXXX";
  // sizeof includes the terminator, which mkstemp needs.
  temp.insert(temp.end(), suffix, suffix + sizeof suffix);
  int fd = mkstemp(temp.data());
  if (fd < 0) {
    error = errno;
    return kReplaceCreateFailed;
  }
  struct stat old;
  fchmod(fd, ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : kNewFileMode);
  // Flushing before the rename keeps the new name from reaching the disk ahead of its contents.
  bool ok = writeAll(fd, bytes) && fsync(fd) == 0;
  error = ok ? 0 : errno;
  // Closed even after a failed write, whose error is then kept.
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && std::rename(temp.data(), path.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) ::unlink(temp.data());
  return ok ? kReplaceDone : kReplaceWriteFailed;
}
