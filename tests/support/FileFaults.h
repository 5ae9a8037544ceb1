#ifndef QV_TESTS_SUPPORT_FILEFAULTS_H
#define QV_TESTS_SUPPORT_FILEFAULTS_H

#include <cstddef>
#include <string>
#include <vector>

namespace qvtest {

// For a child process: from now on a write that would make a file larger
// than the limit fails (with "File too large") instead of killing the
// process, as on a full disk.
void limitFileSize(size_t bytes);
// Only the limit, as "ulimit -f" sets it: what the program does about the
// signal a write past it raises is left to the program.
void setFileSizeLimit(size_t bytes);
// The limit of limitFileSize for a while: only the soft limit is set, so
// that liftFileSizeLimit takes it away again without any privilege (and the
// process's own output files can be written once more).
void limitFileSizeForNow(size_t bytes);
void liftFileSizeLimit();

// The names in a directory, sorted, without "." and "..".
std::vector<std::string> listDir(const std::string& dir);

}  // namespace qvtest

#endif
