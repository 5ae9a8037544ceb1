/*
 * Shows that the test program builds and nil has kind 0.
 */
#include "template/Object.h"
#include <gtest/gtest.h>
TEST(Smoke, Builds) { EXPECT_EQ(kint::kindOf(nullptr), 0); }
