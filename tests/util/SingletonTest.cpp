/*
 * Checks when single instances are made, registered and deleted. The small classes here register
 * through getInstance() and leave a letter in gDeleted from their destructors, so one string shows
 * the whole order of destruction. Each test body runs in a child process, where check() turns a
 * mismatch into exit code 1.
 */
#include "util/Singleton.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

// Which instances were deleted, in order.
std::string gDeleted;
// One counter for all the Named classes, so a test that reads it should make only one kind.
int gMade = 0;

// The letter makes every instantiation a separate type, and so gives it an instance of its own.
template <char Name>
class Named : public Singleton<Named<Name>> {
public:
  Named() { ++gMade; }
  ~Named() override { gDeleted += Name; }
};

using A = Named<'A'>;
using B = Named<'B'>;
using C = Named<'C'>;

// Asks for A while it is being made, so A is registered first.
class Dependent : public Singleton<Dependent> {
public:
  Dependent() { A::getInstance(); }
  ~Dependent() override { gDeleted += 'D'; }
};

// Makes a fresh instance from its destructor.
class Reviver : public Singleton<Reviver> {
public:
  ~Reviver() override {
    gDeleted += 'R';
    // Runs while destroyAll() is at work, so the registry grows during the shut-down.
    C::getInstance();
  }
};

class Throwing : public Singleton<Throwing> {
public:
  Throwing() { throw std::runtime_error("no"); }
};

// Shut-down touches every single instance of the process, so each case runs
// in a process of its own and reports by its exit code.
void expectInFreshProcess(void (*body)()) {
  // In this style the child starts the test program afresh, so it inherits no instances or letters
  // from earlier tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        body();
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

void check(bool ok, const std::string& what) {
  if (!ok) {
    fprintf(stderr, "failed: %s (deleted \"%s\")\n", what.c_str(), gDeleted.c_str());
    std::exit(1);
  }
}

}  // namespace

TEST(SingletonDeathTest, ShutDownDeletesTheNewestFirst) {
  expectInFreshProcess([] {
    A::getInstance();
    B::getInstance();
    C::getInstance();
    SingletonBase::destroyAll();
    check(gDeleted == "CBA", "C, B, A");
  });
}

TEST(SingletonDeathTest, AnInstanceMadeInsideAnotherConstructorOutlivesIt) {
  expectInFreshProcess([] {
    Dependent::getInstance();
    SingletonBase::destroyAll();
    check(gDeleted == "DA", "dependent before what it relies on");
  });
}

TEST(SingletonDeathTest, SecondUseReturnsTheSameInstanceAndRegistersNothing) {
  expectInFreshProcess([] {
    A* first = A::getInstance();
    check(A::getInstance() == first, "same pointer");
    check(gMade == 1, "made once");
    SingletonBase::destroyAll();
    check(gDeleted == "A", "deleted once");
  });
}

TEST(SingletonDeathTest, NullEntriesAreSkippedAndNewcomersDeletedInALaterPass) {
  expectInFreshProcess([] {
    A::getInstance();
    SingletonBase::registerInstance(nullptr);
    Reviver::getInstance();
    SingletonBase::destroyAll();
    // R goes first and registers C while A is still waiting. C is then the newest entry, so it is
    // deleted before A.
    check(gDeleted == "RCA", "reviver, its newcomer, then A");
    SingletonBase::destroyAll();
    check(gDeleted == "RCA", "registry left empty");
  });
}

TEST(SingletonDeathTest, UseAfterShutDownMakesAFreshInstance) {
  expectInFreshProcess([] {
    A::getInstance();
    SingletonBase::destroyAll();
    A::getInstance();
    check(gMade == 2, "made again");
    SingletonBase::destroyAll();
    check(gDeleted == "AA", "the new one is deleted too");
  });
}

TEST(SingletonDeathTest, AThrowingConstructorRegistersNothing) {
  expectInFreshProcess([] {
    bool threw = false;
    try {
      Throwing::getInstance();
    } catch (const std::runtime_error&) {
      threw = true;
    }
    check(threw, "the exception passes");
    B::getInstance();
    SingletonBase::destroyAll();
    // Had the failed object been registered, destroyAll() would have reached a pointer to
    // something that was never fully built.
    check(gDeleted == "B", "only B registered");
  });
}
