// A frame allocates nothing: the host calls it inside its own end of scene,
// where a heap call could stall or fail.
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

TEST_F(PanelTest, FrameAllocatesNothing) {
    InitDefaultPanel();
    host_memory_double::PutHost(VariantOne);
    host_memory_double::WriteFloat(host_memory_double::kCarInfoObject + host_memory_double::kStageTime, 83.4567f);
    host_memory_double::WriteFloat(host_memory_double::kCarInfoObject + host_memory_double::kSpeed, 123.4f);
    graphics_double::recordCalls = false;
    // A race, a replay, and the test display outside both.
    for (int32_t gameState : {1, 8, 0}) {
        host_memory_double::SetGameState(gameState);
        TestMode.on = gameState == 0 ? 1 : 0;
        const uint64_t calls = graphics_double::callCount;
        const uint64_t before = AllocationsSoFar();
        RenderProc(nullptr);
        const uint64_t allocations = AllocationsSoFar() - before;
        EXPECT_EQ(allocations, 0u) << "game state " << gameState;
        EXPECT_GT(graphics_double::callCount, calls) << "the frame was drawn";
    }
    EXPECT_EQ(hostPointers.gameObject, host_memory_double::kGameObject) << "the frames sampled the host";
}

}  // namespace
