#include "hosted/support/render_thread.h"

#include "hosted/support/game_frame.h"
#include "wine/support/thread_end.h"

RenderThread::RenderThread(IDirect3DDevice9* device) : device_(device) {
    thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
}

RenderThread::~RenderThread() { Stop(); }

DWORD WINAPI RenderThread::Run(void* self) {
    RenderThread& loop = *static_cast<RenderThread*>(self);
    while (!loop.stop_) {
        GameFrame(loop.device_);
        InterlockedIncrement(&loop.frames_);
    }
    return 0;
}

bool RenderThread::WaitForFrames(LONG count) {
    const LONG start = frames_;
    for (int tries = 0; tries < 10000; ++tries) {
        if (frames_ - start >= count) return true;
        Sleep(1);
    }
    return false;
}

bool RenderThread::Stop() {
    if (!thread_) return false;
    stop_ = 1;
    const ThreadEnd end = JoinThread(thread_, 10000);
    thread_ = nullptr;
    return end.ended && end.exitCode == 0;
}
