// The host simulator: a stand-in for the game that loads the real plugin as
// the game does and drives it through menus, stages, replays and results on
// a real Direct3D 9 device. Run inside the host shell's image, whose data
// covers the game's fixed addresses:
//
//   host_shell.exe host_sim.dll [--variant one|zero|neither] [--fallback-game-pointer]
//                  [--script FILE] [--trace FILE] [--shots FOLDER] [--preview CFG OUT.png]
//                  [--measure FRAMES] [--width W] [--height H] [--keep-plugin-at-exit] [--help]
//
// (usage.cpp describes every option and script command.)
// The working folder is the game's: Plugins\MorvelPlugin.dll and the
// plugin's configuration live below it, and Tarnwick.ini beside it.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "diagram.h"
#include "gl_renderer.h"
#include "host_game.h"
#include "host_image.h"
#include "host_session.h"
#include "message_capture.h"
#include "plugin_host.h"
#include "script.h"
#include "sim_graphics.h"
#include "sim_trace.h"
#include "usage.h"

namespace {

struct Options {
    HostVariantChoice variant = HostVariantChoice::One;
    bool fallbackGamePointer = false;
    std::string script;
    std::string trace;
    std::string shots = ".";
    std::string previewConfig;
    std::string preview;
    int measureFrames = 0;
    int width = 0;
    int height = 0;
    bool keepPluginAtExit = false;
    bool help = false;
};

std::vector<std::string> Words(const char* arguments) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    for (const char* at = arguments ? arguments : "";; ++at) {
        if (*at == '"') {
            quoted = !quoted;
        } else if ((*at == ' ' || *at == '\t' || *at == '\0') && !quoted) {
            if (!word.empty()) words.push_back(word);
            word.clear();
            if (*at == '\0') break;
        } else {
            word += *at;
        }
    }
    return words;
}

bool ParseOptions(const char* arguments, Options& o) {
    std::vector<std::string> w = Words(arguments);
    for (size_t i = 0; i < w.size(); ++i) {
        auto value = [&](std::string& out) {
            if (i + 1 >= w.size()) return false;
            out = w[++i];
            return true;
        };
        std::string v;
        if (w[i] == "--variant" && value(v)) {
            if (v == "one") o.variant = HostVariantChoice::One;
            else if (v == "zero") o.variant = HostVariantChoice::Zero;
            else if (v == "neither") o.variant = HostVariantChoice::Neither;
            else return false;
        } else if (w[i] == "--fallback-game-pointer") {
            o.fallbackGamePointer = true;
        } else if (w[i] == "--help") {
            o.help = true;
        } else if (w[i] == "--keep-plugin-at-exit") {
            o.keepPluginAtExit = true;
        } else if (w[i] == "--script" && value(o.script)) {
        } else if (w[i] == "--trace" && value(o.trace)) {
        } else if (w[i] == "--shots" && value(o.shots)) {
        } else if (w[i] == "--preview" && value(o.previewConfig) && value(o.preview)) {
        } else if (w[i] == "--measure" && value(v)) {
            o.measureFrames = std::atoi(v.c_str());
        } else if (w[i] == "--width" && value(v)) {
            o.width = std::atoi(v.c_str());
        } else if (w[i] == "--height" && value(v)) {
            o.height = std::atoi(v.c_str());
        } else {
            std::fprintf(stderr, "host_sim: unknown option %s (--help lists them)\n", w[i].c_str());
            return false;
        }
    }
    return true;
}

// The game's screen size, from its own settings file as the plugin reads it.
void ReadScreenSize(Options& o) {
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof folder, folder);
    std::string ini = std::string(folder) + "\\Tarnwick.ini";
    if (o.height <= 0) o.height = static_cast<int>(GetPrivateProfileIntA("Settings", "YRes", 768, ini.c_str()));
    if (o.width <= 0) {
        int fallback = o.height * 4 / 3;
        o.width = static_cast<int>(GetPrivateProfileIntA("Settings", "XRes", fallback, ini.c_str()));
    }
    o.width = std::clamp(o.width, 320, 4096);
    o.height = std::clamp(o.height, 240, 4096);
}

void __cdecl OnStandInReport(const char* fields) {
    TraceEvent("d3dx", "%s", fields);
    RecordPluginDrawing(fields);
}

// Under Wine's own D3DX the plugin's strokes are not drawn, and not traced.
void ConnectStandIn() {
    using SetSink = void(__cdecl*)(void(__cdecl*)(const char*));
    HMODULE d3dx = GetModuleHandleA("d3dx9_43.dll");
    auto set = d3dx ? reinterpret_cast<SetSink>(reinterpret_cast<void*>(GetProcAddress(d3dx, "StandInSetTraceSink")))
                    : nullptr;
    if (set) set(OnStandInReport);
    TraceEvent("d3dx-stand-in", "\"loaded\":%s,\"connected\":%s", d3dx ? "true" : "false", set ? "true" : "false");
}

// Time spent in the stand-in's drawing calls; 0 under another D3DX.
double StandInSpent() {
    using SpentProc = double(__cdecl*)();
    static SpentProc spent = nullptr;
    static bool looked = false;
    if (!looked) {
        looked = true;
        HMODULE d3dx = GetModuleHandleA("d3dx9_43.dll");
        if (d3dx) spent = reinterpret_cast<SpentProc>(reinterpret_cast<void*>(GetProcAddress(d3dx, "StandInSpentMicroseconds")));
    }
    return spent ? spent() : 0.0;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Mean(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values) sum += v;
    return values.empty() ? 0 : sum / values.size();
}

// The plugin's cost per frame, over frames of a race with the panel shown
// and then the same frames once the plugin is unloaded: its time in the
// end-scene call outside the host's own routine (and, when the stand-in is
// there to time them, the D3DX calls in it), and the whole frame with the
// plugin against the whole frame without it, which also holds the drawing
// that the renderer only does at Present. Medians and means in
// microseconds; the last line is for scripts.
int Measure(int frames) {
    StartStage(71, 7);
    RunFrames(120);  // past the countdown, fonts and glyphs made
    std::vector<double> endScene, drawing, frame, endSceneWithout, frameWithout;
    for (int i = 0; i < frames; ++i) {
        double before = StandInSpent();
        RunFrame();
        FrameCost c = LastFrameCost();
        endScene.push_back(c.outerMicroseconds - c.innerMicroseconds);
        drawing.push_back(StandInSpent() - before);
        frame.push_back(c.frameMicroseconds);
    }
    UnloadPluginLibrary();
    RunFrames(30);
    for (int i = 0; i < frames; ++i) {
        RunFrame();
        FrameCost c = LastFrameCost();
        endSceneWithout.push_back(c.outerMicroseconds - c.innerMicroseconds);
        frameWithout.push_back(c.frameMicroseconds);
    }
    D3DADAPTER_IDENTIFIER9 adapter = {};
    if (HostDirect3D()) HostDirect3D()->GetAdapterIdentifier(D3DADAPTER_DEFAULT, 0, &adapter);
    std::printf("measure: adapter \"%s\", driver \"%s\"\n", adapter.Description, adapter.Driver);
    std::printf("measure: renderer %s\n", GlRenderer().c_str());
    std::printf("measure: %d race frames with the panel shown, %d without the plugin (median, mean)\n", frames,
                frames);
    std::printf("measure:   end-scene call, outside the host's routine, with    %9.1f us %9.1f us\n",
                Median(endScene), Mean(endScene));
    std::printf("measure:     of which the stand-in's D3DX calls                %9.1f us %9.1f us\n",
                Median(drawing), Mean(drawing));
    std::printf("measure:   end-scene call, outside the host's routine, without %9.1f us %9.1f us\n",
                Median(endSceneWithout), Mean(endSceneWithout));
    std::printf("measure:   whole frame with the plugin                          %9.1f us %9.1f us\n",
                Median(frame), Mean(frame));
    std::printf("measure:   whole frame without the plugin                       %9.1f us %9.1f us\n",
                Median(frameWithout), Mean(frameWithout));
    std::printf("measure-medians: endScene=%.1f d3dx=%.1f endSceneWithout=%.1f frame=%.1f frameWithout=%.1f\n",
                Median(endScene), Median(drawing), Median(endSceneWithout), Median(frame), Median(frameWithout));
    std::fflush(stdout);
    TraceEvent("measure",
               "\"frames\":%d,\"endSceneMedianUs\":%.3f,\"d3dxMedianUs\":%.3f,\"endSceneWithoutMedianUs\":%.3f,"
               "\"frameMedianUs\":%.3f,\"frameWithoutMedianUs\":%.3f",
               frames, Median(endScene), Median(drawing), Median(endSceneWithout), Median(frame),
               Median(frameWithout));
    return 0;
}

bool PutPreviewConfig(const std::string& config) {
    const char* target = "Plugins\\MorvelPlugin.cfg";
    char from[MAX_PATH] = {}, to[MAX_PATH] = {};
    GetFullPathNameA(config.c_str(), sizeof from, from, nullptr);
    GetFullPathNameA(target, sizeof to, to, nullptr);
    if (lstrcmpiA(from, to) == 0) return true;
    CreateDirectoryA("Plugins", nullptr);
    return CopyFileA(config.c_str(), target, FALSE) != 0;
}

// The panel of the configuration in the working folder, at full scale.
const char* const PreviewScript =
    "state 2\n"
    "menu on\n"
    "frames 1\n"
    "key select\n"  // "Test", the first item of the page the menu opens on
    "menu off\n"
    "frames 2\n";

}  // namespace

extern "C" __declspec(dllexport) int __cdecl HostMain(char* base, unsigned size, const char* arguments) {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    Options options;
    if (!ParseOptions(arguments, options)) return 2;
    if (options.help) {
        std::fputs(Usage, stdout);
        std::fflush(stdout);
        return 0;
    }
    ReadScreenSize(options);
    OpenTrace(options.trace.c_str());
    StartMessageCapture();
    TraceEvent("start", "\"variant\":%s,\"width\":%d,\"height\":%d", Json(VariantName(options.variant)).c_str(),
               options.width, options.height);
    if (!InstallHostImage(base, size, options.variant, options.fallbackGamePointer)) {
        std::fprintf(stderr, "host_sim: the shell's image does not cover the game's addresses\n");
        return 3;
    }
    SessionOptions session;
    session.shotFolder = options.shots;
    StartSession(session);

    // A preview shows the given configuration: it becomes the plugin's file.
    if (!options.preview.empty() && !PutPreviewConfig(options.previewConfig)) {
        std::fprintf(stderr, "host_sim: cannot use %s as the configuration\n", options.previewConfig.c_str());
        return 2;
    }
    // The game imports d3d9.dll, so it is there before any plugin is loaded.
    LoadLibraryA("d3d9.dll");
    RecordPristineEntries();
    if (LoadPluginLibrary()) CreatePlugin(HostGameServices());
    // Reports would be counted in the measured time.
    if (options.measureFrames == 0) ConnectStandIn();
    TraceEntries("after-create");

    if (!CreateHostWindow(options.width, options.height, "Tarnwick (host simulator)")) return 4;
    // Found now, in the d3d9.dll that is loaded, as the game does.
    HMODULE d3d9 = GetModuleHandleA("d3d9.dll");
    void* create = d3d9 ? reinterpret_cast<void*>(GetProcAddress(d3d9, "Direct3DCreate9")) : nullptr;
    bool device = CreateHostDevice(create);
    TraceEvent("host", "\"call\":\"CreateDevice\",\"device\":%s,\"result\":%ld", device ? "true" : "false",
               static_cast<long>(HostDeviceResult()));
    TraceEntries("after-device");
    if (!device) {
        std::fprintf(stderr, "host_sim: no Direct3D device\n");
        CloseTrace();
        return 5;
    }

    int result = 0;
    if (options.measureFrames > 0) {
        result = Measure(options.measureFrames);
    } else if (!options.preview.empty()) {
        result = RunScriptText(PreviewScript);
        RequestScreenshot(options.preview);
        RunFrame();
    } else if (!options.script.empty()) {
        result = RunScriptFile(options.script.c_str()) ? 6 : 0;
    } else {
        RunFrames(60);
    }
    // The game shuts down in order: the plugin is unloaded while the process
    // still runs, then the device goes. Left to the process exit, the
    // plugin's teardown would release Direct3D objects after Direct3D's own
    // threads are gone, which can hang under Wine.
    if (!options.keepPluginAtExit) {
        UnloadPluginLibrary();
        ReleaseHostDevice();
    }
    TraceEvent("end", "\"boxes\":%d,\"result\":%d", CapturedBoxCount(), result);
    CloseTrace();
    StopMessageCapture();
    return result;
}
