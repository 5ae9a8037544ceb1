#include "app/GLFunctions.h"
#include "support/ChildProcess.h"
#include "util/ErrorLog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// A library that has every entry point but the one named by sMissing; each
// address is a distinct non-null token.
const char* sMissing = "";
int sLookups = 0;
char sTokens[128];

void* fakeLookup(const char* name) {
  int index = sLookups++;
  if (std::strcmp(name, sMissing) == 0) return nullptr;
  return &sTokens[index % sizeof sTokens];
}

struct FakeLibrary {
  explicit FakeLibrary(const char* missing) {
    sMissing = missing;
    sLookups = 0;
    qvgl::clearGLFunctions();
    qvgl::setProcLookup(&fakeLookup);
  }
  ~FakeLibrary() {
    qvgl::setProcLookup(nullptr);
    qvgl::clearGLFunctions();
  }
};

int filledPointers() {
  int filled = 0;
#define QV_GL_FILLED(name) \
  if (qvgl::name != nullptr) ++filled;
  QV_GL_ALL(QV_GL_FILLED)
#undef QV_GL_FILLED
  return filled;
}

// In the child: when the missing entry point is reported, print how many
// pointers are filled and end, before the fatal error's own exit.
void reportFilled(const char*, int, const std::string& condition) {
  std::printf("%s|%d|%d\n", condition.c_str(), filledPointers(), sLookups);
  std::fflush(stdout);
  _exit(3);
}

}  // namespace

TEST(GLFunctions, EveryEntryPointIsFetchedByNameInTableOrder) {
  FakeLibrary library("");
  EXPECT_EQ(qvgl::entryPointCount(), 93);
  EXPECT_TRUE(loadGLFunctions());
  EXPECT_EQ(filledPointers(), 93);
  EXPECT_EQ(sLookups, 93);
  // glColorPointer is the first name looked up, glReadBuffer the last.
  EXPECT_EQ(reinterpret_cast<void*>(qvgl::glColorPointer), static_cast<void*>(&sTokens[0]));
  EXPECT_EQ(reinterpret_cast<void*>(qvgl::glReadBuffer), static_cast<void*>(&sTokens[90]));
  // The engine's table holds the same addresses.
  EXPECT_EQ(reinterpret_cast<void*>(graphics::glCalls().glReadBuffer), static_cast<void*>(&sTokens[90]));
  EXPECT_EQ(reinterpret_cast<void*>(graphics::glCalls().glEnable), reinterpret_cast<void*>(qvgl::glEnable));

  qvgl::clearGLFunctions();
  EXPECT_EQ(filledPointers(), 0);
  // The engine's table is back to its stand-ins, which do nothing.
  EXPECT_NE(reinterpret_cast<void*>(graphics::glCalls().glReadBuffer), static_cast<void*>(&sTokens[90]));
  EXPECT_EQ(graphics::glCalls().glGetString(GL_VENDOR), nullptr);
}

TEST(GLFunctions, AMissingEntryPointIsFatalAfterTheOnesBeforeIt) {
  struct Case {
    const char* missing;
    int filledBefore;
  };
  for (const Case& c : {Case{"glReadBuffer", 90}, Case{"glFrustum", 89}, Case{"glColorPointer", 0}, Case{"glGetError", 58}}) {
    qvtest::ChildResult result = qvtest::runInChild([&c] {
      FakeLibrary library(c.missing);
      ErrorLog::setSuspendFunction(&reportFilled);
      loadGLFunctions();
      return 0;
    });
    ASSERT_TRUE(result.exited) << c.missing;
    EXPECT_EQ(result.status, 3) << c.missing;
    EXPECT_EQ(result.out, "GetProcAddress(\"" + std::string(c.missing) + "\") failed!|" +
                              std::to_string(c.filledBefore) + "|" + std::to_string(c.filledBefore + 1) + "\n");
  }
}
