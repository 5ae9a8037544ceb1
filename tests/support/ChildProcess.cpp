/*
 * Runs test code in a forked process and brings its ending and output back through two files in a
 * fresh temporary directory. Files rather than pipes let the parent wait first and read
 * afterwards, however much the child prints. The fake tool works the same way: its script leaves a
 * file that fakeToolArguments reads later.
 */
#include "support/ChildProcess.h"

#include "support/TestHome.h"

#include <cstdio>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qvtest {

int execProgram(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // execv returns only on failure, so 127 is reached then or with an empty list.
  if (!args.empty()) ::execv(argv[0], argv.data());
  return 127;
}

ChildResult runInChild(const std::function<int()>& body) {
  ChildResult result;
  std::string dir = makeTempDir("qvchild");
  std::string outPath = dir + "/stdout";
  std::string errPath = dir + "/stderr";
  // Text still buffered at the fork would be copied into the child and printed a second time.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) return result;
  if (pid == 0) {
    int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0) _exit(127);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    ::close(out);
    ::close(err);
    int answer = body();
    // _exit skips the stdio flush along with the exit handlers, so buffered output would be lost
    // without this.
    std::fflush(nullptr);
    _exit(answer);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  result.exited = WIFEXITED(status);
  result.status = result.exited ? WEXITSTATUS(status) : -1;
  result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  result.out = readFile(outPath);
  result.err = readFile(errPath);
  return result;
}

void installFakeTool(const std::string& dir, const std::string& name) {
  std::string path = dir + "/" + name;
  writeFile(path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n");
  chmod(path.c_str(), 0755);
}

std::vector<std::string> fakeToolArguments(const std::string& dir, const std::string& name) {
  std::vector<std::string> args;
  std::istringstream in(readFile(dir + "/" + name + ".args"));
  for (std::string line; std::getline(in, line);) args.push_back(line);
  return args;
}

ArgumentVector::ArgumentVector(std::initializer_list<std::string> args) : mStorage(args) { build(); }
ArgumentVector::ArgumentVector(const std::vector<std::string>& args) : mStorage(args) { build(); }

void ArgumentVector::build() {
  // The pointers lead into mStorage's own strings. The closing null is not counted: two arguments
  // give argc 2 and three pointers.
  for (std::string& arg : mStorage) mPointers.push_back(arg.data());
  mPointers.push_back(nullptr);
}

}  // namespace qvtest
