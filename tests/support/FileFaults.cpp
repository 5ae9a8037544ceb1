/*
 * Sets RLIMIT_FSIZE, the kernel's cap on the size of files a process writes, and lists
 * directories.
 */
#include "support/FileFaults.h"

#include <algorithm>
#include <csignal>
#include <dirent.h>
#include <sys/resource.h>

namespace qvtest {

void limitFileSize(size_t bytes) {
  // The signal's default action ends the process; ignored, the write returns an error instead.
  std::signal(SIGXFSZ, SIG_IGN);
  setFileSizeLimit(bytes);
}

void setFileSizeLimit(size_t bytes) {
  struct rlimit limit;
  limit.rlim_cur = bytes;
  // Without privilege a lowered hard limit cannot be raised again, so this lasts for the rest of
  // the process.
  limit.rlim_max = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

void limitFileSizeForNow(size_t bytes) {
  std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit;
  getrlimit(RLIMIT_FSIZE, &limit);
  // A soft limit above the hard one is refused: with a hard limit of 4096, asking for 10000 sets
  // 4096.
  limit.rlim_cur = std::min<rlim_t>(bytes, limit.rlim_max);
  setrlimit(RLIMIT_FSIZE, &limit);
}

void liftFileSizeLimit() {
  struct rlimit limit;
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_FSIZE, &limit);
}

std::vector<std::string> listDir(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (struct dirent* entry = readdir(d)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace qvtest
