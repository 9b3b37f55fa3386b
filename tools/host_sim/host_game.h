#pragma once
// The host's game-services object as the plugin receives it: a raw table of
// thirteen member functions in the host's slot order. The menu and results
// pages the plugin draws through it appear at once, in the style and colour
// chosen last; a notice is copied and shown for a while; BeginStage asks the
// host to start a stage, which it does at the start of the next frame.
#include <cstdint>

struct HostGameObject {
    void* const* table;
};

HostGameObject* HostGameServices();

// The page area and style start afresh on every frame.
void StartHostPageFrame();
// Draws the notice while it lasts; called once a frame.
void DrawHostNotice();

struct StageRequest {
    int32_t mapId, carSlot, weather, tyre, last;
};
bool TakeStageRequest(StageRequest& request);

// Menu units are pixels of a 768-line screen, scaled to the host's height.
float MenuScale();
