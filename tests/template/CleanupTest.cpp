#include "template/Cleanup.h"
#include "util/SingletonBase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int kTestFamily = 990;  // a family of its own, apart from the run clean-ups

class Recorder : public kint::Cleanup<kTestFamily> {
public:
  Recorder(std::vector<int>& order, int id) : mOrder(order), mId(id) {}
  void run() override { mOrder.push_back(mId); }

private:
  std::vector<int>& mOrder;
  int mId;
};

TEST(Cleanup, RunsInRegistrationOrderUntilDestroyed) {
  std::vector<int> order;
  {
    Recorder first(order, 1);
    {
      Recorder second(order, 2);
      kint::Cleanup<kTestFamily>::runAll();
    }
    kint::Cleanup<kTestFamily>::runAll();
  }
  kint::Cleanup<kTestFamily>::runAll();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 1}));
}

TEST(CleanupDeathTest, AnObjectThatOutlivesItsListLeavesItAlone) {
  EXPECT_EXIT(
      {
        std::vector<int> order;
        Recorder* late = new Recorder(order, 1);
        SingletonBase::destroyAll();  // deletes the list with the other single instances
        delete late;
        kint::Cleanup<kTestFamily>::runAll();  // a new, empty list
        std::exit(order.empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
