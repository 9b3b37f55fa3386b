// A hosted test library whose one test faults: the run it is in must count
// as failed, however the process ends.
#include <gtest/gtest.h>

namespace {

int* volatile nowhere = nullptr;

TEST(HostedRunEnd, FaultsInATest) {
    *nowhere = 1;
    EXPECT_TRUE(true);
}

}  // namespace
