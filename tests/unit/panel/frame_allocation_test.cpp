// A frame allocates nothing: the host calls it inside its own end of scene,
// where a heap call could stall or fail.
#include "platform/result.h"
#include "unit/panel/allocation_counter.h"
#include "unit/panel/panel_fixture.h"

#include <vector>

namespace {

TEST(AllocationCounter, CountsAllocations) {
    const uint64_t before = AllocationsSoFar();
    std::vector<int> block(100);
    EXPECT_NE(block.data(), nullptr);
    EXPECT_GT(AllocationsSoFar(), before);
}

// A race, a replay, and the test display outside both, through the line
// drawers and then batched (once the batched way's objects are made).
TEST_F(PanelTest, FrameAllocatesNothing) {
    InitDefaultPanel();
    host_memory_double::PutHost(VariantOne);
    host_memory_double::WriteFloat(host_memory_double::kCarInfoObject + host_memory_double::StageTime, 83.4567f);
    host_memory_double::WriteFloat(host_memory_double::kCarInfoObject + host_memory_double::Speed, 123.4f);
    graphics_double::recordCalls = false;
    for (bool batched : {false, true}) {
        if (batched) {
            graphics_double::FailEveryCall(graphics_double::Call::Draw, LineDrawNotImplemented);
            RenderProc(nullptr);
            ASSERT_TRUE(panel.batched.active);
        }
        for (int32_t gameState : {1, 8, 0}) {
            host_memory_double::SetGameState(gameState);
            TestMode.on = gameState == 0 ? 1 : 0;
            const uint64_t calls = graphics_double::callCount;
            const uint64_t before = AllocationsSoFar();
            RenderProc(nullptr);
            const uint64_t allocations = AllocationsSoFar() - before;
            EXPECT_EQ(allocations, 0u) << "game state " << gameState << (batched ? ", batched" : "");
            EXPECT_GT(graphics_double::callCount, calls) << "the frame was drawn";
        }
    }
    EXPECT_EQ(hostPointers.gameObject, host_memory_double::kGameObject) << "the frames sampled the host";
}

}  // namespace
