#pragma once
// The plugin object that the host drives through its plugin interface. It
// holds the menu's choices and the last run's times; everything else the
// plugin keeps (settings, hooks, panel, telemetry) is module-level state.
#include <cstddef>
#include <cstdint>

#include "plugin/host_interfaces.h"

constexpr int ResultTitleSize = 32;

// Initial choices of the Start Stage page.
constexpr int32_t InitialMapId = 71;     // "Rally School Stage"
constexpr int32_t InitialCarSlot = 7;    // "Subaru Impreza 2000"
constexpr int32_t InitialWeather = 0;    // "Good Weather"
constexpr int32_t InitialTyre = 3;       // "Gravel Dry"

// The two faces of the plugin's menu page.
constexpr int32_t StartStagePage = 0;
constexpr int32_t SettingsPage = 1;

class Plugin final : public PluginInterface {
public:
    explicit Plugin(HostGame* game);

    void* MORVEL_THISCALL DeletingDestructor(uint32_t flags) override;
    const char* MORVEL_THISCALL PluginName() override;
    void MORVEL_THISCALL DrawMenuPage() override;
    void MORVEL_THISCALL DrawResultsPage() override;
    void MORVEL_THISCALL HandleMenuInput(int32_t key, bool up, bool down, bool left, bool right,
                                         bool select) override;
    void MORVEL_THISCALL OnHostNotice(int32_t value) override;
    void MORVEL_THISCALL OnStageStarted(int32_t value, const char* title, bool failed) override;
    void MORVEL_THISCALL OnStageResults(float checkpoint1, float checkpoint2, float finish,
                                        const char* title) override;
    void MORVEL_THISCALL OnHostReport(int32_t a, int32_t b, int32_t c) override;

    HostGame* host;  // borrowed from the host, never released
    int32_t cursor;
    int32_t mapId;
    int32_t carSlot;
    int32_t weather;
    int32_t tyre;
    int32_t page;
    int32_t lastSelect;
    float checkpoint1Time;  // seconds from the start of the stage, cumulative
    float checkpoint2Time;
    float finishTime;  // 0 or less: not finished
    char resultTitle[ResultTitleSize];

private:
    void DrawStartStagePage();
    void DrawSettingsPage();
    void ActOnStartStageItem(bool left, bool right, bool select);
    void ActOnSettingsItem(bool left, bool right, bool select);
    void StartStage();
};

// The object the host receives is laid out as the plugin has always handed
// it over: the table of operations, then the fields in this order.
#if defined(_WIN32) && defined(__i386__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(HostGame) == 4 && sizeof(PluginInterface) == 4, "one table pointer, no fields");
static_assert(offsetof(Plugin, host) == 4, "host follows the table of operations");
static_assert(offsetof(Plugin, lastSelect) == 32, "menu fields are 32-bit words in order");
static_assert(offsetof(Plugin, checkpoint1Time) == 36, "times follow the menu fields");
static_assert(offsetof(Plugin, resultTitle) == 48, "the title follows the times");
static_assert(sizeof(Plugin) == 80, "no padding after the title");
#pragma GCC diagnostic pop
#endif
