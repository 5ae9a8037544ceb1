#ifndef QV_BENCH_BENCHHOME_H
#define QV_BENCH_BENCHHOME_H

// A benchmark that starts game state (the world, the compiler, the game's
// paths) runs with a temporary HOME of its own, as every test does: the
// preferences directory, the profile and the logs the game writes land
// there, never in the real home. The folder is made under TMPDIR (or /tmp)
// when the benchmark's main starts and removed, with everything in it, when
// it ends. TMPDIR points into it meanwhile, and the benchmark's other scratch
// folders (compiled classes, game folder copies, child processes' files)
// live inside it, so that nothing of a run is left behind.

#include "util/linux/vesk_paths.h"

#include <benchmark/benchmark.h>

#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>

#include <cstdio>
#include <string>
#include <vector>

namespace bench {

class BenchHome {
public:
  // Makes the folder, points HOME and TMPDIR at it and, given a program
  // name, sets the game's paths up from it; the process's variables come
  // back on destruction. A kept home (for a look at a run's logs) stays,
  // and its place is printed at the end.
  explicit BenchHome(const char* program, bool keep = false) : mHome("HOME"), mTemp("TMPDIR"), mKeep(keep) {
    mPath = makeFolder(tempRoot(), "qvbench-home");
    if (mPath.empty()) {
      std::fprintf(stderr, "No temporary home for the benchmark; stopping.\n");
      std::exit(1);
    }
    setenv("HOME", mPath.c_str(), 1);
    setenv("TMPDIR", mPath.c_str(), 1);
    if (program != nullptr) vesk_initpaths(program);
    sCurrent = this;
  }
  ~BenchHome() {
    sCurrent = nullptr;
    if (mKeep) {
      std::fprintf(stderr, "The benchmark's files are kept in %s\n", mPath.c_str());
      return;
    }
    nftw(mPath.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
  }
  BenchHome(const BenchHome&) = delete;
  BenchHome& operator=(const BenchHome&) = delete;

  const std::string& path() const { return mPath; }

  // A fresh folder inside the running benchmark's home (removed with it),
  // or "" when there is none or it cannot be made.
  static std::string scratchFolder(const std::string& stem) {
    return sCurrent != nullptr ? makeFolder(sCurrent->mPath, stem) : std::string();
  }

private:
  // An environment variable as it was, put back on destruction.
  class SavedVariable {
  public:
    explicit SavedVariable(const char* name) : mName(name) {
      const char* value = std::getenv(name);
      mWasSet = value != nullptr;
      if (mWasSet) mValue = value;
    }
    ~SavedVariable() {
      if (mWasSet) {
        setenv(mName, mValue.c_str(), 1);
      } else {
        unsetenv(mName);
      }
    }
    SavedVariable(const SavedVariable&) = delete;
    SavedVariable& operator=(const SavedVariable&) = delete;

  private:
    const char* mName;
    std::string mValue;
    bool mWasSet = false;
  };

  static std::string tempRoot() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
  }
  static std::string makeFolder(const std::string& parent, const std::string& stem) {
    const std::string pattern = parent + "/" + stem + "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    return mkdtemp(buffer.data()) != nullptr ? std::string(buffer.data()) : std::string();
  }
  static int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

  SavedVariable mHome;
  SavedVariable mTemp;
  std::string mPath;
  bool mKeep;
  static inline BenchHome* sCurrent = nullptr;
};

// The usual main of a benchmark: its registered cases run inside a
// temporary home of their own (see BenchHome for program and keep).
inline int runInTemporaryHome(int argc, char** argv, const char* program = nullptr, bool keep = false) {
  BenchHome home(program, keep);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench

#endif
