#pragma once
// The game around the plugins: its executable image (signature word and
// end-of-scene routine at the fixed addresses), its game services, its
// Direct3D device and its frames, with a look at what a frame left in the
// back buffer.
#include <windows.h>

#include <d3d9.h>

#include <cstdint>

constexpr uint32_t kEndSceneEntry = 0x40E890;

// The routine ends the scene as the game's does: a member function with the
// object in ECX and two stack arguments that it pops. With hotPatchable its
// code starts 8B FF (mov edi, edi) behind five bytes of CC, as code built for
// hot patching does; otherwise it starts 55 8B EC behind zeros.
void PrepareGameImage(bool hotPatchable);
uint32_t EndSceneRuns();

// The game-services object handed to TNW_CreatePlugin; it ignores every call.
void* GameServices();

// The calls the game makes on a plugin, through its table of operations.
void DestroyPlugin(void* plugin);
// Opens the plugin's menu and presses select on its first item, "Test",
// which switches the panel on in every game state (and off again).
void ToggleTestMode(void* plugin);

struct Game {
    HWND window = nullptr;
    IDirect3D9* direct3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    HRESULT created = E_FAIL;
};

// Direct3DCreate9 and CreateDevice as the game calls them: through d3d9.dll's
// export and the object's table, on a 1024 x 768 window.
Game CreateGame();
void ReleaseGame(Game& game);
HRESULT ResetGame(Game& game);

// One frame: the scene begun, the game's end-of-scene routine, the device's
// EndScene and Present. LitFrame returns the back buffer's pixels that are
// not black before Present, or -1 when it cannot be read.
void Frame(IDirect3DDevice9* device);
int LitFrame(Game& game);

// The game's render thread: frames in a loop until stopped.
class RenderThread {
public:
    explicit RenderThread(IDirect3DDevice9* device);
    ~RenderThread();  // stops it
    RenderThread(const RenderThread&) = delete;
    RenderThread& operator=(const RenderThread&) = delete;
    // Waits until count more frames have been drawn; false after 10 s.
    bool WaitForFrames(LONG count);
    // True when the thread ran and stopped cleanly.
    bool Stop();

private:
    static DWORD WINAPI Run(void* self);
    IDirect3DDevice9* device_;
    HANDLE thread_ = nullptr;
    volatile LONG stop_ = 0;
    volatile LONG frames_ = 0;
};
