// One frame's own work as the host's end of scene pays for it: sampling, the
// gauge values, the readout texts and the draw calls, with the graphics
// double's calls made cheap. Reports the heap allocations per frame, which
// must stay 0.
#include <benchmark/benchmark.h>

#include "config/settings.h"
#include "panel/drawing.h"
#include "panel/layout.h"
#include "panel/panel_state.h"
#include "support/graphics_double.h"
#include "support/system_double.h"
#include "telemetry/sampling.h"
#include "unit/panel/allocation_counter.h"
#include "unit/panel/default_settings.h"

namespace {

void* const kDevice = reinterpret_cast<void*>(0xD3D90000u);

void SetUpPanel(int32_t gameState, int32_t testMode) {
    ReleasePanel();
    graphics_double::Reset();
    system_double::Reset();
    UseDefaultSettings();
    InitProc(kDevice);
    graphics_double::recordCalls = false;
    TestMode = testMode;
    telemetry = {};
    telemetry.gameState = gameState;
    telemetry.stageTime = 83.4567f;
    telemetry.speed = 123.4f;
    telemetry.revolutions = 5432.1f;
}

void RunFrames(benchmark::State& state) {
    const uint64_t calls = graphics_double::callCount;
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        RenderProc(nullptr);
        benchmark::ClobberMemory();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocations_per_frame"] = static_cast<double>(AllocationsSoFar() - before) / frames;
    state.counters["draw_calls_per_frame"] = static_cast<double>(graphics_double::callCount - calls) / frames;
    if (!graphics_double::misuses.empty()) state.SkipWithError(graphics_double::misuses[0].c_str());
}

// A race with every gauge shown.
void RaceFrame(benchmark::State& state) {
    SetUpPanel(1, 0);
    RunFrames(state);
}
BENCHMARK(RaceFrame);

// The test display: every gauge at its maximum, outside a race.
void TestModeFrame(benchmark::State& state) {
    SetUpPanel(0, 1);
    RunFrames(state);
}
BENCHMARK(TestModeFrame);

// What the double's own calls cost in the frames above (as many strokes and
// texts as a frame of the default panel draws), to be taken off their times:
// the frame's own work is the rest.
void CheapDrawCalls(benchmark::State& state) {
    SetUpPanel(1, 0);
    const Point2 points[2] = {};
    const PixelBox box = {};
    for (auto _ : state) {
        for (int32_t stroke = 0; stroke < 36; ++stroke) {
            BeginLine(BarLine);
            DrawLine(BarLine, points, 2, 0);
            EndLine(BarLine);
        }
        for (int32_t text = 0; text < 31; ++text) DrawFontText(PanelFont, "", -1, box, 0, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(CheapDrawCalls);

}  // namespace

BENCHMARK_MAIN();
