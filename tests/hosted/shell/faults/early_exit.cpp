// A hosted test library whose one test ends the process with exit code 0,
// as a plugin that calls ExitProcess would: the run never reaches
// GoogleTest's summary and must count as failed.
#include <windows.h>

#include <gtest/gtest.h>

namespace {

TEST(HostedRunEnd, ExitsTheProcessInATest) {
    ExitProcess(0);
}

}  // namespace
