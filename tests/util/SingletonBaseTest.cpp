/*
 * Checks that destroyAll() deletes registered instances in reverse order, passes over a null entry
 * and does nothing when called again. Each destructor adds its letter to a string, and a
 * death-test child reports the comparison by its exit code.
 */
#include "util/SingletonBase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::string gDeleted;

class Named : public SingletonBase {
public:
  explicit Named(char name) : mName(name) {}
  ~Named() override { gDeleted += mName; }

private:
  char mName;
};

TEST(SingletonBaseDeathTest, DestroyAllDeletesTheNewestFirst) {
  EXPECT_EXIT(
      {
        SingletonBase::registerInstance(new Named('A'));
        SingletonBase::registerInstance(nullptr);
        SingletonBase::registerInstance(new Named('B'));
        SingletonBase::registerInstance(new Named('C'));
        SingletonBase::destroyAll();
        SingletonBase::destroyAll();  // nothing left the second time
        std::exit(gDeleted == "CBA" ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
