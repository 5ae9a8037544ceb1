#ifndef QV_TESTS_SUPPORT_CHILDPROCESS_H
#define QV_TESTS_SUPPORT_CHILDPROCESS_H

#include <functional>
#include <string>
#include <vector>

namespace qvtest {

// What a child process left behind: how it ended and what it printed.
struct ChildResult {
  bool exited = false;    // ended through exit or _exit
  int status = -1;        // its exit status when it exited
  int signal = 0;         // the signal that killed it otherwise
  std::string out;        // standard output
  std::string err;        // standard error
};

// Runs the body in a forked child with standard output and standard error
// captured; the child ends with the body's answer. Process-wide state the
// body changes (the configuration list, signal handlers, the search path)
// stays in the child.
ChildResult runInChild(const std::function<int()>& body);

// For the body of runInChild: replaces the child with the program (the
// first argument, a path) and its arguments; 127 when it cannot be started.
int execProgram(std::vector<std::string> args);

// Writes a fake outside tool named `name` into `dir`: a shell script that
// records its arguments, one per line, in the file `name`.args beside it.
void installFakeTool(const std::string& dir, const std::string& name);
// The arguments the fake tool was started with; empty when it never ran.
std::vector<std::string> fakeToolArguments(const std::string& dir, const std::string& name);

// An argument vector for code that takes argc and argv.
class ArgumentVector {
public:
  ArgumentVector(std::initializer_list<std::string> args);
  explicit ArgumentVector(const std::vector<std::string>& args);
  int argc() const { return static_cast<int>(mStorage.size()); }
  char** argv() { return mPointers.data(); }

private:
  void build();
  std::vector<std::string> mStorage;
  std::vector<char*> mPointers;
};

}  // namespace qvtest

#endif
