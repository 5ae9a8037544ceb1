#ifndef QV_TESTS_TEMPLATE_TEMPLATETEST_H
#define QV_TESTS_TEMPLATE_TEMPLATETEST_H

#include "support/TemplateCodeBuilder.h"
#include "template/CallFrame.h"
#include "template/ListBuilder.h"
#include "template/CatchPoint.h"
#include "template/Object.h"
#include "template/OutputArea.h"
#include "template/RunOptions.h"
#include "template/Streams.h"
#include "template/TemplateHost.h"
#include "template/ValueStack.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace qvtest {

// Gives each test its own output, error and trace streams, and checks that
// whatever the test ran left the interpreter clean: no values on the stack,
// no frames, no catch points, no output areas.
class TemplateTest : public testing::Test {
protected:
  void SetUp() override {
    kint::setOutputStream(mOut);
    kint::setErrorStream(mErr);
    kint::setTraceStream(&mTrace);
    kint::setOptionLetters("");
    kint::setTraceLevel(0);
  }
  void TearDown() override {
    kint::Cleanup<kint::kRunCleanups>::runAll();
    EXPECT_FALSE(kint::stackHasValues());
    EXPECT_EQ(kint::activeFrame(), nullptr);
    EXPECT_FALSE(kint::hasCatchPoints());
    EXPECT_EQ(kint::areaCount(), 0u);
    kint::TemplateHost::install(nullptr);
    kint::setTraceLevel(0);
    kint::setOptionLetters("");
    kint::setOutputStream(std::cout);
    kint::setErrorStream(std::cerr);
    kint::setTraceStream(nullptr);
  }

  // Runs a chain as a template run; returns 0 or -1.
  int run(TemplateCodeBuilder& code) { return runChainAsTemplate(code.chain()); }

  // Values that live until the end of the test.
  kint::Object* keep(kint::Object* value) {
    mKept.emplace_back(value);
    return value;
  }
  kint::Object* integer(int32_t value) { return keep(kint::makeInteger(value)); }
  kint::Object* text(const char* value) { return keep(kint::makeCString(value)); }
  // A list of terms, each a name (or null) and a value.
  kint::Object* list(std::initializer_list<std::pair<const char*, kint::Object*>> terms) {
    kint::ListBuilder builder;
    for (const auto& term : terms) builder.appendNamed(term.second, term.first);
    kint::Ref made = builder.take();
    return keep(made.get());
  }

  std::string out() const { return mOut.str(); }
  std::string err() const { return mErr.str(); }
  std::string trace() const { return mTrace.str(); }

  std::ostringstream mOut;
  std::ostringstream mErr;
  std::ostringstream mTrace;
  std::vector<kint::Ref> mKept;
};

}  // namespace qvtest

#endif
