#pragma once
// The game's render thread: game frames on a device in a loop until stopped.
#include <windows.h>

#include <d3d9.h>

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
