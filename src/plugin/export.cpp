// Start-up inside the host's call of the export, and the teardown at unload.
#include "plugin/export.h"

#include <morvel_version.h>  // made by CMake in the build
#include <new>

#include "config/config_file.h"
#include "hook/chain.h"
#include "panel/device_choice.h"
#include "panel/device_loss.h"
#include "panel/layout.h"
#include "panel/render_proc.h"
#include "platform/log.h"
#include "platform/result.h"
#include "platform/system.h"
#include "plugin/plugin.h"
#include "plugin/settings_watch.h"
#include "telemetry/host_variant.h"
#include "telemetry/sampling.h"

namespace {

void ShowError(const char* text) { ShowMessageBox(text, "Error"); }

// The start-up's message for a settings file that stops it; null when the
// plugin goes on.
const char* ConfigErrorText(ConfigResult loaded) {
    switch (loaded) {
    case ConfigResult::LoadFailed:
        return "Configuration File can not be loaded.";
    case ConfigResult::CreateFailed:
        return "Configuration File can not be created.";
    default:
        // Ok: the settings were read, or the missing file created.
        return nullptr;
    }
}

}  // namespace

PluginInterface* TNW_CreatePlugin(HostGame* host) {
    // Start the log afresh, so that it tells of this start only.
    StartLog(LogPath);
    LogLine("MorvelPlugin " MORVEL_VERSION);

    // Load the settings; a missing file is created with the defaults. Nothing
    // read from the host's memory is kept from an earlier start.
    const ConfigResult loaded = LoadOrCreateConfig();
    ResetHostPointers();
    ResetTelemetry();
    if (const char* text = ConfigErrorText(loaded)) {
        ShowError(text);
        return nullptr;
    }
    // The settings hold this version of the file; one saved by another
    // program later is loaded at the menu.
    WatchSettingsFile();

    // Recognise the host executable, and with it the addresses the panel
    // reads.
    if (Failed(DetectHostVariant())) {
        ShowError("MorvelPlugin need\nTarnwick_SSE.exe or\nTarnwick_NoSSE.exe.");
        return nullptr;
    }

    // Hook Direct3D and register the panel's procs. Without the
    // Direct3DCreate9 detour no device ever reaches the procs; the menu still
    // works, so the plugin starts without a panel.
    SetEndSceneAddress(endSceneAddress);
    if (InstallCreateHook() != ChainResult::Done) {
        LogLine("Direct3DCreate9 could not be detoured: the menu works, but no panel is drawn.");
    } else {
        if (RegisterInitProc(InitProc) != ChainResult::Done) {
            ShowError("RegisterInitProc() failed.");
            return nullptr;
        }
        if (RegisterRenderProc(RenderProc) != ChainResult::Done) {
            ShowError("RegisterRenderProc() failed.");
            return nullptr;
        }
        // Procs of the plugin's own, never null, so these are not refused.
        // Were one refused all the same, the panel would still draw, told of
        // fewer resets: the log says so, and the start-up goes on.
        if (RegisterDeviceResetProcs(PanelDeviceLost, PanelDeviceReset) != ChainResult::Done)
            LogLine("RegisterDeviceResetProcs() failed: the panel is not told of the device's resets.");
        if (RegisterPanelDeviceProc(IsPanelDevice) != ChainResult::Done)
            LogLine("RegisterPanelDeviceProc() failed: resets are told of the device last handed to InitProc.");
    }

    // Hand the Plugin over: the host owns it from here and frees it through
    // slot 0.
    return new (std::nothrow) Plugin(host);
}

void TeardownPlugin() {
    // The entries first, so that no new call comes in; the drawing objects
    // go where no frame can be drawing with them: here, once none runs, or
    // at the end of the last call that was still running through the hooks.
    // What it returns asks nothing more of the unload, which goes on either
    // way: it logs each entry it leaves and a call it could not wait for, and
    // a chain that never completed (no device came) is no fault here.
    RemoveHooks(ReleasePanel);
    StopLog();
}
