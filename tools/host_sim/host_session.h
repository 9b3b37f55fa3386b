#pragma once
// The host's frame loop and its game: what state it is in, whether the
// plugin's menu or results page is shown, the stage being driven or
// replayed, and the frame's steps (scene, pages, the end-of-scene call).
#include <cstdint>
#include <string>

#include "host_image.h"

struct SessionOptions {
    std::string shotFolder = ".";
    float frameSeconds = 1.0f / 30.0f;  // stage time per frame
};

void StartSession(const SessionOptions& options);

// One frame of the host.
void RunFrame();
void RunFrames(int count);
int CurrentFrame();

void SetGameState(int32_t state);
int32_t GameState();
void ShowMenuPage(bool shown);
void ShowResultsPage(bool shown);

// The host starts a stage itself (as from its own menus), or on the plugin's
// BeginStage at the next frame. A failed start is reported as such.
void StartStage(int32_t mapId, int32_t carSlot);
void FailNextStageStart();
// Drives until the stage clock has gone on by the given seconds.
void DriveStage(float seconds);
void FinishStage();
void RetireFromStage();
void StartReplay();

// Held telemetry values, by field name; false for an unknown name.
bool OverrideField(const std::string& name, float value);
void ClearOverrides();

// A plain grey view in place of the scene, for diagrams.
void UsePlainBackdrop(bool plain);
void RequestScreenshot(const std::string& name);
void RequestDiagram(const std::string& path);

// The last frame's times: the end-of-scene call, the host's own routine in
// it (Present included), and the whole frame from the scene's start to the
// end of Present.
struct FrameCost {
    double outerMicroseconds;
    double innerMicroseconds;
    double frameMicroseconds;
};
FrameCost LastFrameCost();
