/*
 * Runs the simulated game frame by frame and keeps its state in one file-level object. RunFrame
 * advances the stage or replay, writes the car values to the memory the plugin reads, draws the
 * view and pages, then calls the end-of-scene entry. Through that entry control comes back to the
 * host's own routine, which ends the scene, saves requested pictures and presents. The other
 * functions mostly set state that a later frame acts on, but stage starts and results reach the
 * plugin at once. StartSession must come first, since it sets up the entry and the timer
 * frequency.
 */
#include "host_session.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "diagram.h"
#include "end_scene_entry.h"
#include "host_game.h"
#include "plugin_host.h"
#include "png_writer.h"
#include "race_model.h"
#include "sim_graphics.h"
#include "sim_trace.h"
#include "stage_titles.h"

namespace {

// Game state codes of this host. The plugin knows 1 (race) and 8 (replay),
// and keeps values live in 2 and 9 (their paused forms).
constexpr int32_t StateMenus = 0;
constexpr int32_t StateRace = 1;
constexpr int32_t StateReplay = 8;
constexpr int32_t StateResults = 12;

struct Session {
    SessionOptions options;
    int frame = 0;
    int32_t gameState = StateMenus;
    bool menuShown = false;
    bool resultsShown = false;
    // Kept apart from gameState, so that a race can go to state 2 and back to 1 and carry on:
    // UpdateCar steps the run only when both agree.
    bool stageActive = false;
    bool failNextStart = false;
    StageRun run = {};
    // One sample for each race frame once the stage clock is above zero, taken before overrides
    // are applied.
    std::vector<CarState> recording;
    bool replaying = false;
    size_t replayIndex = 0;
    CarState car = {};
    std::map<std::string, float> overrides;
    std::string pendingShot;
    std::string pendingDiagram;
    bool plainBackdrop = false;
    LARGE_INTEGER frequency = {};
    FrameCost cost = {};
};

Session session;

// Divides by the frequency StartSession reads, so it has no meaning before that. At 10,000,000
// ticks a second, 5,000 ticks give 500 microseconds.
double Microseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    return static_cast<double>(to.QuadPart - from.QuadPart) * 1e6 / static_cast<double>(session.frequency.QuadPart);
}

// The names must match KnownFields in OverrideField: one missing here would be accepted there and
// then change nothing. Whole-number fields drop the fraction, so 2.9 becomes 2.
void ApplyOverrides(CarState& s) {
    for (const auto& [name, value] : session.overrides) {
        if (name == "state") s.gameState = static_cast<int32_t>(value);
        else if (name == "steering") s.steering = value;
        else if (name == "throttle") s.throttle = value;
        else if (name == "brake") s.brake = value;
        else if (name == "handbrake") s.handBrake = value;
        else if (name == "clutch") s.clutch = value;
        else if (name == "kind") s.stageRecordKind = static_cast<int32_t>(value);
        else if (name == "startoffset") s.startOffset = value;
        else if (name == "lockslip") s.lockSlip = value;
        else if (name == "speed") s.speed = value;
        else if (name == "rpm") s.revolutions = value;
        else if (name == "water") s.waterTemperature = value;
        else if (name == "boost") s.boostPressure = value;
        else if (name == "fromstart") s.fromStart = value;
        else if (name == "tofinish") s.toFinish = value;
        else if (name == "time") s.stageTime = value;
        else if (name == "gear") s.gearIndex = static_cast<int32_t>(value);
    }
}

// The car this frame: driven in a race, played back in a replay, held
// otherwise (a paused race keeps its values).
void UpdateCar() {
    if (session.gameState == StateRace && session.stageActive) {
        session.car = StepStageRun(session.run, session.options.frameSeconds, StateRace);
        // A replay starts at the start line, without the countdown.
        if (session.run.clock > 0.0f) session.recording.push_back(session.car);
    } else if (session.gameState == StateReplay && session.replaying && !session.recording.empty()) {
        // Wraps before reading, which keeps the index in range and loops the replay: three samples
        // play as 0, 1, 2, 0.
        if (session.replayIndex >= session.recording.size()) session.replayIndex = 0;
        session.car = session.recording[session.replayIndex++];
    }
    // Recorded samples were made with the race state, so the current state replaces it; otherwise
    // a replay would show the plugin a race.
    session.car.gameState = session.gameState;
    // Overrides go on a copy. The held car and the recording keep the driven values, which return
    // once the overrides are cleared.
    CarState written = session.car;
    ApplyOverrides(written);
    WriteCarState(written);
}

// Runs before UpdateCar, so a stage the plugin asked for takes its first step in the same frame.
void TakePendingStageRequest() {
    StageRequest request;
    if (TakeStageRequest(request)) StartStage(request.mapId, request.carSlot);
}

void SaveScreenshot() {
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    RECT crop = {0, 0, ScreenWidth(), ScreenHeight()};
    bool diagram = !session.pendingDiagram.empty();
    // A name with the extension is a path of its own.
    const std::string& shot = session.pendingShot;
    bool named = shot.size() > 4 && shot.compare(shot.size() - 4, 4, ".png") == 0;
    // A pending diagram decides both path and crop, even if a screenshot is pending too. Otherwise
    // "panel" with the default folder becomes "./panel.png", while "out/panel.png" is used as it
    // is.
    std::string path = diagram ? session.pendingDiagram
                               : named ? shot : session.options.shotFolder + "/" + shot + ".png";
    if (diagram) crop = DiagramCrop();
    bool ok = CaptureBackBuffer(rgb, width, height);
    if (ok && (crop.left > 0 || crop.top > 0 || crop.right < width || crop.bottom < height)) {
        int cw = crop.right - crop.left, ch = crop.bottom - crop.top;
        std::vector<uint8_t> cropped(static_cast<size_t>(cw) * ch * 3);
        for (int y = 0; y < ch; ++y) {
            // Three bytes a pixel, rows without padding. With a 640-pixel-wide picture and a crop
            // from left 100, top 50, the first row starts at byte (50 * 640 + 100) * 3 = 96300.
            std::memcpy(&cropped[static_cast<size_t>(y) * cw * 3],
                        &rgb[(static_cast<size_t>(y + crop.top) * width + crop.left) * 3], static_cast<size_t>(cw) * 3);
        }
        rgb.swap(cropped);
        width = cw;
        height = ch;
    }
    ok = ok && WritePng(path.c_str(), rgb, width, height);
    TraceEvent("shot", "\"file\":%s,\"width\":%d,\"height\":%d,\"written\":%s", Json(path.c_str()).c_str(), width,
               height, ok ? "true" : "false");
    std::fprintf(stderr, "host_sim: %s %s\n", ok ? "wrote" : "could not write", path.c_str());
    // Cleared after a failed write as well, so a request is tried once and not again on every
    // frame.
    session.pendingShot.clear();
    session.pendingDiagram.clear();
}

// The host's own end-of-scene routine: the body of the member function at
// the fixed address. The plugin's frame hook runs before it.
// Its time, Present included, is the host's own part of the end-scene call.
void __attribute__((stdcall, force_align_arg_pointer)) HostEndSceneRoutine(void*) {
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    // The order matters: the diagram is drawn while the scene is still open, and the picture is
    // taken before Present, which can leave the back buffer's contents undefined.
    if (!session.pendingDiagram.empty()) DrawPanelDiagram();
    EndHostScene();
    if (!session.pendingShot.empty() || !session.pendingDiagram.empty()) SaveScreenshot();
    PresentHostFrame();
    QueryPerformanceCounter(&end);
    session.cost.innerMicroseconds = Microseconds(start, end);
}

// Tests the host's own state, not the written one, so overriding "state" changes what the plugin
// reads but not which view is drawn. 2 and 9 are the paused forms.
bool RaceView() {
    int32_t s = session.gameState;
    return s == StateRace || s == 2 || s == StateReplay || s == 9;
}

}  // namespace

void StartSession(const SessionOptions& options) {
    session.options = options;
    QueryPerformanceFrequency(&session.frequency);
    WriteEndSceneEntry(EndSceneEntryAddress(), HostEndSceneRoutine);
    // Zero would not be a valid resting value here, as 1 means grip. Writing the car now gives the
    // plugin values to read before the first frame.
    session.car.lockSlip = 1.0f;
    WriteCarState(session.car);
}

void RunFrame() {
    PumpMessages();
    TakePendingStageRequest();
    UpdateCar();
    SetTraceFrame(session.frame);
    StartDiagramFrame();
    const CarState& car = WrittenCarState();
    TraceEvent("frame", "\"state\":%d,\"menu\":%s,\"results\":%s,\"stageTime\":%.9g,\"speed\":%.9g,\"rpm\":%.9g,"
               "\"gear\":%d",
               car.gameState, session.menuShown ? "true" : "false", session.resultsShown ? "true" : "false",
               car.stageTime, car.speed, car.revolutions, car.gearIndex);
    LARGE_INTEGER frameStart, frameEnd;
    QueryPerformanceCounter(&frameStart);
    if (BeginHostFrame()) {
        if (session.plainBackdrop) {
            FillGradient(0, 0, static_cast<float>(ScreenWidth()), static_cast<float>(ScreenHeight()),
                         D3DCOLOR_XRGB(92, 98, 108), D3DCOLOR_XRGB(64, 68, 76));
        } else if (RaceView()) {
            // The view follows the car the host wrote, replayed or driven.
            float distance = car.fromStart - car.startOffset;
            // fromStart includes the start offset, so 150 with an offset of 50 draws the view at
            // 100 metres.
            DrawRallyView(distance, RoadCurveAt(distance), session.gameState == StateReplay);
        } else {
            DrawMenuBackdrop(session.gameState == StateResults ? "Stage results" : "Plugins");
        }
        StartHostPageFrame();
        if (session.menuShown) PluginDrawMenuPage();
        StartHostPageFrame();
        if (session.resultsShown) PluginDrawResultsPage();
        DrawHostNotice();
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        // The scene is ended and presented inside this call, so all drawing has to come before it.
        // The time around it includes the plugin's hook; subtracting the inner time leaves the
        // cost outside the host's routine.
        CallEndSceneEntry(RenderObject());
        QueryPerformanceCounter(&end);
        session.cost.outerMicroseconds = Microseconds(start, end);
    }
    QueryPerformanceCounter(&frameEnd);
    session.cost.frameMicroseconds = Microseconds(frameStart, frameEnd);
    FlushTrace();
    // What happens between frames (key presses, state changes) belongs to
    // the frame that shows it.
    SetTraceFrame(++session.frame);
}

void RunFrames(int count) {
    for (int i = 0; i < count; ++i) RunFrame();
}

int CurrentFrame() { return session.frame; }

void SetGameState(int32_t state) {
    session.gameState = state;
    TraceEvent("host", "\"call\":\"GameState\",\"args\":[%d]", state);
}

int32_t GameState() { return session.gameState; }

void ShowMenuPage(bool shown) { session.menuShown = shown; }

void ShowResultsPage(bool shown) { session.resultsShown = shown; }

void StartStage(int32_t mapId, int32_t carSlot) {
    const char* title = StageTitle(mapId);
    bool failed = session.failNextStart;
    // Cleared before the outcome is known to the plugin, so one request fails one start only.
    session.failNextStart = false;
    TraceEvent("host", "\"call\":\"StartStage\",\"args\":[%d,%d],\"failed\":%s", mapId, carSlot,
               failed ? "true" : "false");
    PluginOnStageStarted(0, title, failed);
    // After a failed start the previous run, recording, pages and state stay as they were.
    if (failed) return;
    session.menuShown = false;
    session.resultsShown = false;
    StartStageRun(session.run, mapId, carSlot);
    session.recording.clear();
    session.replaying = false;
    session.stageActive = true;
    SetGameState(StateRace);
}

void FailNextStageStart() { session.failNextStart = true; }

void DriveStage(float seconds) {
    if (!session.stageActive) StartStage(71, 7);
    if (session.gameState != StateRace) SetGameState(StateRace);
    // Adding 0.5 rounds to the nearest frame: 2 seconds at 1/30 give 60 frames, where a quotient
    // just under 60 would otherwise be cut to 59.
    int frames = static_cast<int>(seconds / session.options.frameSeconds + 0.5f);
    RunFrames(frames);
}

void FinishStage() {
    StageRun& run = session.run;
    float finish = run.clock > 0 ? run.clock : 0.0f;
    // A stage cut short still reports checkpoints, at a third and two thirds
    // of the distance driven.
    float cp1 = run.checkpoint1, cp2 = run.checkpoint2;
    // If either checkpoint is missing, both are worked out again so that they share one scale.
    // After 900 metres, they are the times of the first samples at or beyond 300 and 600.
    if (cp1 == 0.0f || cp2 == 0.0f) {
        float third = run.distance / 3.0f;
        cp1 = cp2 = 0.0f;
        float driven = 0.0f;
        for (size_t i = 1; i < session.recording.size(); ++i) {
            driven = session.recording[i].fromStart - run.startOffset;
            if (cp1 == 0.0f && driven >= third) cp1 = session.recording[i].stageTime;
            if (cp2 == 0.0f && driven >= 2 * third) cp2 = session.recording[i].stageTime;
        }
        // With no sample at two thirds, as when nothing was recorded, the second checkpoint falls
        // back to the finish time.
        if (cp2 == 0.0f) cp2 = finish;
    }
    session.stageActive = false;
    PluginOnStageResults(cp1, cp2, finish, StageTitle(run.mapId));
    SetGameState(StateResults);
    session.resultsShown = true;
}

// Reports zero for both checkpoints and the finish, however far the car got.
void RetireFromStage() {
    session.stageActive = false;
    PluginOnStageResults(0.0f, 0.0f, 0.0f, StageTitle(session.run.mapId));
    SetGameState(StateResults);
    session.resultsShown = true;
}

// Plays the last stage's recording from its first sample; if that is empty, UpdateCar just holds
// the car. StartStage ends the replay.
void StartReplay() {
    session.stageActive = false;
    session.replaying = true;
    session.replayIndex = 0;
    session.resultsShown = false;
    session.menuShown = false;
    SetGameState(StateReplay);
}

// A value holds on every later frame until ClearOverrides, and setting the same name again
// replaces it.
bool OverrideField(const std::string& name, float value) {
    static const char* const KnownFields[] = {"state", "steering", "throttle", "brake", "handbrake", "clutch",
                                        "kind", "startoffset", "lockslip", "speed", "rpm", "water",
                                        "boost", "fromstart", "tofinish", "time", "gear"};
    for (const char* k : KnownFields) {
        if (name == k) {
            session.overrides[name] = value;
            return true;
        }
    }
    return false;
}

void ClearOverrides() { session.overrides.clear(); }

void UsePlainBackdrop(bool plain) { session.plainBackdrop = plain; }

// Served at the next end-of-scene call. Until then a newer name replaces an older one, and an
// empty name means no request.
void RequestScreenshot(const std::string& name) { session.pendingShot = name; }

void RequestDiagram(const std::string& path) { session.pendingDiagram = path; }

FrameCost LastFrameCost() { return session.cost; }
