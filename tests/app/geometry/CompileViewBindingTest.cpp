/*
 * Checks that a view binding lasts for its scope, and that an inner binding hides the outer one
 * only until it ends.
 */
#include "app/geometry/CompileViewBinding.h"

#include <gtest/gtest.h>

namespace zo {
namespace {

TEST(CompileViewBinding, PlanViewFollowsTheBoundViewAngle) {
  EXPECT_FALSE(CurrentViewIsPlan());  // no compile in progress
  double polarAngle = 0.0;
  {
    TCompileViewBinding outer(polarAngle);
    EXPECT_TRUE(CurrentViewIsPlan());
    // Changed after binding, so the binding must read the variable live, not a copy.
    polarAngle = -9e-6;
    EXPECT_TRUE(CurrentViewIsPlan());
    polarAngle = 1e-5;
    EXPECT_FALSE(CurrentViewIsPlan());
    {
      const double nestedAngle = 0.0;
      TCompileViewBinding nested(nestedAngle);
      EXPECT_TRUE(CurrentViewIsPlan());
    }
    EXPECT_FALSE(CurrentViewIsPlan());  // the outer view again
  }
  EXPECT_FALSE(CurrentViewIsPlan());
}

}  // namespace
}  // namespace zo
