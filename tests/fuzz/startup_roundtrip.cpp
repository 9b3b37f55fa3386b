// Fuzzes the plugin's whole start-up as the game runs it, over the platform's
// doubles: any settings file (or none) is loaded, or the template created;
// the panel is built on a device; one frame is sampled and drawn in test mode,
// so that every gauge is laid out and filled; the settings are saved. ASan and
// UBSan watch every step, the graphics double reports any call on an object
// it never made or already released, and a start-up may show only a bounded
// number of boxes.
//
// It works in a game folder of its own under the temporary directory, so a
// run names an absolute -artifact_prefix for crashing inputs. The test run
// gives it 20 seconds; DEVELOPERS.md has the long run's command.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "config/config_messages.h"
#include "config/line_store.h"
#include "config/line_writer.h"
#include "config/param_table.h"
#include "config/reader_state.h"
#include "config/settings.h"
#include "panel/layout.h"
#include "panel/panel_state.h"
#include "panel/render_proc.h"
#include "support/graphics_double.h"
#include "support/host_memory_double.h"
#include "support/system_double.h"
#include "telemetry/host_variant.h"
#include "telemetry/sampling.h"
#include "telemetry/test_mode.h"

namespace {

void* const kDevice = reinterpret_cast<void*>(0xD3D90000u);
std::string directory;
std::vector<ParamEntry> pristineTable;

// The boxes one start-up may show: those of one reading pass, one "InitProc
// Failed." and a warning for each pair of the sixteen gauges that share a
// position (all of them hidden at -1 gives all 120).
constexpr uint64_t kMostBoxes = MostProblemsShown + 1 + 1 + 16 * 15 / 2;

// The game as it stands in a race: the first executable's memory, its car
// mid-stage.
void PutGame() {
    namespace hm = host_memory_double;
    hm::Reset();
    hm::PutHost(VariantOne);
    hm::SetGameState(1);
    hm::SetControls(-0.25f, 0.8f, 0.0f, 0.0f, 0.1f);
    hm::SetStageRecord(21, 500.0f);
    hm::CarInfo car = {};
    car.speed = 123.4f;
    car.revolutions = 5432.1f;
    car.stageTime = 83.4567f;
    car.gearIndex = 4;
    hm::SetCarInfo(car);
    hostVariant = VariantOne;
}

bool SetUpOnce() {
    std::string pattern = (std::filesystem::temp_directory_path() / "morvel-startup-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) abort();
    directory = pattern;
    if (chdir(directory.c_str()) != 0) abort();
    std::filesystem::create_directory("Plugins");
    pristineTable.assign(ParamTable, ParamTable + ParamTableRows);
    // The frame only reads the game's memory, so one game serves every run.
    PutGame();
    std::atexit([] { std::filesystem::remove_all(directory); });
    return true;
}

void Fail(const char* what) {
    std::fprintf(stderr, "start-up round trip: %s\n", what);
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = SetUpOnce();
    (void)ready;

    // A fresh process: the table as built, no store, no section, no panel,
    // no boxes; an empty input stands for a game without a settings file.
    ReleasePanel();
    FreeLineStore(lineStore);
    std::memcpy(ParamTable, pristineTable.data(), ParamTableRows * sizeof(ParamEntry));
    ResetReaderState();
    settings = Settings{};
    ResetTestMode();
    system_double::Reset();
    system_double::recordBoxes = false;
    graphics_double::Reset();
    std::remove(ConfigPath);
    if (size > 0) {
        std::ofstream out(ConfigPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    // Start-up, as the export runs it.
    if (LoadOrCreateConfig() != ConfigResult::Ok) Fail("start-up failed");
    ResetHostPointers();
    ResetTelemetry();

    // The device arrives: the panel is built; a frame is drawn with every
    // gauge at its maximum.
    InitProc(kDevice);
    TestMode.on = 1;
    RenderProc(nullptr);
    if (system_double::boxCount > kMostBoxes) {
        std::fprintf(stderr, "start-up round trip: %llu boxes\n",
                     static_cast<unsigned long long>(system_double::boxCount));
        Fail("too many boxes");
    }

    // The menu's "Save Settings".
    if (SaveConfigFile(ConfigPath, ParamTable) != ConfigResult::Ok) Fail("save failed");
    if (!graphics_double::misuses.empty()) Fail(graphics_double::misuses.front().c_str());

    // What the run made is given back, so that the leak check sees a run that
    // frees all it allocates.
    ReleasePanel();
    FreeLineStore(lineStore);
    graphics_double::Reset();
    return 0;
}
