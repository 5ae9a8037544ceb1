#ifndef QV_TESTS_SYSTEM_SCRIPTFOLDER_H
#define QV_TESTS_SYSTEM_SCRIPTFOLDER_H

#include "util/LooseFileOpener.h"

#include <memory>
#include <string>
#include <vector>

class DirectoryGuard;
class SystemClassRegistry;
class VirtualMachine;

namespace qvtest {

// A game folder of the test's own for its lifetime: the built game's
// grammar tables, catalogue and compiled Include/ classes, and room for the
// test's ICE programs. It is the data and program directory, the working
// directory, and the registry of the script bindings is installed.
class ScriptFolder {
public:
  ScriptFolder();
  ~ScriptFolder();
  ScriptFolder(const ScriptFolder&) = delete;
  ScriptFolder& operator=(const ScriptFolder&) = delete;

  const std::string& path() const { return mPath; }
  // Writes the source under the folder and compiles it with icec; the
  // class file's path, or "" with the compiler's errors as a test failure.
  // The class (named as the file) is forgotten by the code manager when the
  // folder goes.
  std::string compile(const std::string& name, const std::string& source);
  // Makes the game file (or folder) name stand for the target path.
  void link(const std::string& name, const std::string& target) const;

private:
  std::string mPath;
  std::string mSavedProgramDirectory;
  std::unique_ptr<LooseFileOpener> mOpener;
  GameFileOpener* mSavedOpener = nullptr;
  SystemClassRegistry* mSavedRegistry;
  std::unique_ptr<DirectoryGuard> mWorkingDirectory;
  std::vector<std::string> mClassNames;
};

// A machine made for the test and destroyed with it.
class TestMachine {
public:
  TestMachine();
  ~TestMachine();
  TestMachine(const TestMachine&) = delete;
  TestMachine& operator=(const TestMachine&) = delete;

  VirtualMachine* operator->() const { return mVM; }
  VirtualMachine& operator*() const { return *mVM; }
  VirtualMachine* get() const { return mVM; }

private:
  int16_t mID;
  VirtualMachine* mVM;
};

}  // namespace qvtest

#endif
