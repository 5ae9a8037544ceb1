/*
 * Each change first records the variable's present state in a list, and the destructor walks that
 * list backwards to put the environment back.
 */
#ifndef QV_TESTS_UTIL_ENVSCOPE_H
#define QV_TESTS_UTIL_ENVSCOPE_H

// Sets or clears environment variables for one scope and restores them.

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace qvtest {

class EnvScope {
public:
  EnvScope() = default;
  ~EnvScope() {
    // Newest first, since a name changed twice has two records: with A=1, set(A,2) then set(A,3)
    // saves 1 and then 2, and the 1 must be written last.
    for (auto it = mSaved.rbegin(); it != mSaved.rend(); ++it) {
      if (it->hadValue) {
        setenv(it->name.c_str(), it->value.c_str(), 1);
      } else {
        unsetenv(it->name.c_str());
      }
    }
  }
  EnvScope(const EnvScope&) = delete;
  EnvScope& operator=(const EnvScope&) = delete;

  void set(const std::string& name, const std::string& value) {
    save(name);
    setenv(name.c_str(), value.c_str(), 1);
  }
  void unset(const std::string& name) {
    save(name);
    unsetenv(name.c_str());
  }

private:
  struct Saved {
    std::string name;
    bool hadValue;
    std::string value;
  };
  void save(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    mSaved.push_back({name, value != nullptr, value ? value : ""});
  }
  std::vector<Saved> mSaved;
};

}  // namespace qvtest

#endif
