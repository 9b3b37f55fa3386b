// One frame's own work as the host's end of scene pays for it: sampling, the
// gauge values, the readout texts and the draw calls, with the graphics
// double's calls made cheap. Reports the heap allocations per frame, which
// must stay 0.
#include <benchmark/benchmark.h>

#include "config/settings.h"
#include "panel/layout.h"
#include "panel/panel_state.h"
#include "panel/render_proc.h"
#include "platform/host_memory.h"
#include "platform/result.h"
#include "support/graphics_double.h"
#include "support/host_memory_double.h"
#include "support/system_double.h"
#include "telemetry/host_variant.h"
#include "telemetry/sampling.h"
#include "telemetry/test_mode.h"
#include "unit/panel/allocation_counter.h"
#include "unit/panel/default_settings.h"

namespace {

void* const kDevice = reinterpret_cast<void*>(0xD3D90000u);

namespace hm = host_memory_double;

// The panel on the default settings over the stand-in host, its car mid-stage.
void SetUpPanel(int32_t gameState, int32_t testMode) {
    ReleasePanel();
    graphics_double::Reset();
    system_double::Reset();
    hm::Reset();
    hostVariant = VariantOne;
    hostPointers = {};
    telemetry = {};
    UseDefaultSettings();
    InitProc(kDevice);
    graphics_double::recordCalls = false;
    TestMode.on = testMode;

    hm::PutHost(VariantOne);
    hm::SetGameState(gameState);
    hm::SetControls(-0.25f, 0.8f, 0.0f, 0.0f, 0.1f);
    hm::SetStageRecord(21, 500.0f);
    hm::SetLockSlip(1.1f);
    hm::CarInfo car = {};
    car.speed = 123.4f;
    car.revolutions = 5432.1f;
    car.waterTemperature = 190.5f;
    car.boostPressure = 151325.0f;
    car.fromStart = 2345.6f;
    car.toFinish = 7654.3f;
    car.stageTime = 83.4567f;
    car.gearIndex = 4;
    hm::SetCarInfo(car);
}

void RunFrames(benchmark::State& state) {
    const uint64_t calls = graphics_double::callCount;
    hm::ClearCounters();
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        RenderProc(nullptr);
        benchmark::ClobberMemory();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocations_per_frame"] = static_cast<double>(AllocationsSoFar() - before) / frames;
    state.counters["draw_calls_per_frame"] = static_cast<double>(graphics_double::callCount - calls) / frames;
    state.counters["host_reads_per_frame"] = static_cast<double>(hm::wordReads) / frames;
    if (!graphics_double::misuses.empty()) state.SkipWithError(graphics_double::misuses[0].c_str());
    if (hm::faults != 0) state.SkipWithError("a read of unmapped host memory");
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

// A race drawn batched, as on a D3DX whose line drawers cannot draw.
void BatchedRaceFrame(benchmark::State& state) {
    SetUpPanel(1, 0);
    graphics_double::FailEveryCall(graphics_double::Call::Draw, LineDrawNotImplemented);
    RenderProc(nullptr);
    if (!panel.batched.active) state.SkipWithError("the frames are not batched");
    RunFrames(state);
}
BENCHMARK(BatchedRaceFrame);

// What the doubles' own calls cost in the frames above, to be taken off their
// times: the frame's own work is the rest. First as many strokes and texts as
// a frame of the default panel draws...
void CheapDrawCalls(benchmark::State& state) {
    SetUpPanel(1, 0);
    const Point2 points[2] = {};
    const PixelBox box = {};
    for (auto _ : state) {
        for (int32_t stroke = 0; stroke < 36; ++stroke) {
            BeginLine(LineFor(LineRole::Bar));
            DrawLine(LineFor(LineRole::Bar), points, 2, 0);
            EndLine(LineFor(LineRole::Bar));
        }
        for (int32_t text = 0; text < 31; ++text) DrawFontText(panel.objects.font, "", -1, box, 0, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(CheapDrawCalls);

// ...then as many reads of the simulated host as a race frame makes.
void SimulatedHostReads(benchmark::State& state) {
    SetUpPanel(1, 0);
    RenderProc(nullptr);
    hm::ClearCounters();
    RenderProc(nullptr);
    const uint64_t reads = hm::wordReads;
    uint32_t sum = 0;
    for (auto _ : state) {
        for (uint64_t read = 0; read < reads; ++read) sum += ReadHostWord(hm::kCarInfoObject + hm::Speed);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["host_reads_per_frame"] = static_cast<double>(reads);
}
BENCHMARK(SimulatedHostReads);

}  // namespace

BENCHMARK_MAIN();
