/*
 * Makes one small call into the support code, checking BoolText for true.
 */
#include <gtest/gtest.h>

#include "support/strings.h"

TEST(Skeleton, Builds) { EXPECT_STREQ(BoolText(true), "true"); }
