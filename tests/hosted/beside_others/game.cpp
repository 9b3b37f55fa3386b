/*
 * Writes signature words and a hand-assembled end-of-scene routine to fixed addresses in the
 * process, then plays the game around them with a window, a device and frames that call the
 * routine through its address. PrepareGameImage has to run before a frame is drawn, because
 * CallEndScene jumps to whatever bytes stand at kEndSceneEntry. The routine counts its runs in
 * endSceneRuns, which EndSceneRuns reports. RenderThread only borrows the device of a Game, so it
 * has to be stopped before ReleaseGame.
 */
#include "hosted/beside_others/game.h"

#include <cstring>

#include "wine/support/game_device.h"

namespace {

constexpr uint32_t kSignatureAddressOne = 0x47379D;
constexpr uint32_t kSignatureWordOne = 0x7EAC48A3;
constexpr uint32_t kSignatureAddressZero = 0x4756CF;
constexpr uint32_t kHotPatchPadding = 5;
constexpr UINT kWidth = 1024;
constexpr UINT kHeight = 768;

// Volatile because machine code that the compiler cannot see writes both, through addresses
// patched into it.
volatile uint32_t endSceneRuns = 0;
volatile uint32_t endSceneObject = 0;

void WriteWord(uint8_t* at, uint32_t word) { std::memcpy(at, &word, sizeof word); }

// The pages stay writable and executable afterwards. The flush keeps the processor from running
// stale instructions where code was replaced.
void WriteCode(uint8_t* at, const uint8_t* code, size_t size) {
    DWORD previous = 0;
    VirtualProtect(at, size, PAGE_EXECUTE_READWRITE, &previous);
    std::memcpy(at, code, size);
    FlushInstructionCache(GetCurrentProcess(), at, size);
}

// The game services: thirteen member functions that pop their stack
// arguments, by slot: BeginStage 5, ShowNotice 4, DrawTextAt 3, DrawHostItem
// 3, FillBox 4, SetPageArea 4, DrawSelectionBar 4, three the plugin never
// calls, SetTextStyle 1, SetMenuColour 1, SetColour 4.
void __fastcall Ignore0(void*, void*) {}
// With __fastcall the two pointers travel in ECX and EDX, so the first stands for the object and
// the second is unused. The callee pops the rest: the count of uint32_t has to match the slot's
// arguments, or the caller's stack is off after the call. Ignore3, for example, pops 12 bytes.
void __fastcall Ignore1(void*, void*, uint32_t) {}
void __fastcall Ignore3(void*, void*, uint32_t, uint32_t, uint32_t) {}
void __fastcall Ignore4(void*, void*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void __fastcall Ignore5(void*, void*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}

void* const servicesTable[13] = {
    reinterpret_cast<void*>(Ignore5), reinterpret_cast<void*>(Ignore4), reinterpret_cast<void*>(Ignore3),
    reinterpret_cast<void*>(Ignore3), reinterpret_cast<void*>(Ignore4), reinterpret_cast<void*>(Ignore4),
    reinterpret_cast<void*>(Ignore4), reinterpret_cast<void*>(Ignore0), reinterpret_cast<void*>(Ignore0),
    reinterpret_cast<void*>(Ignore0), reinterpret_cast<void*>(Ignore1), reinterpret_cast<void*>(Ignore1),
    reinterpret_cast<void*>(Ignore4),
};

// Laid out like an object with virtual functions: the table pointer has to be the first word.
struct {
    void* const* table;
    uint32_t data[8];
} services = {servicesTable, {}};

// Reads the table pointer from the plugin's first word and takes the entry at index. Nothing
// checks the index or that Function matches the entry's real signature.
template <typename Function>
Function Slot(void* plugin, int index) {
    return reinterpret_cast<Function>((*static_cast<void* const* const*>(plugin))[index]);
}

void CallEndScene(void* object) {
    using EndScene = void(__fastcall*)(void* object, void* unusedEdx, uint32_t first, uint32_t second);
    // The values 1 and 2 only fill the two stack arguments, the 8 bytes that the routine's ret 8
    // pops.
    reinterpret_cast<EndScene>(kEndSceneEntry)(object, nullptr, 1, 2);
}

uint8_t frameObject[512];

}  // namespace

void PrepareGameImage(bool hotPatchable) {
    // Plain copies without VirtualProtect, so both signature addresses have to be mapped and
    // writable already.
    WriteWord(reinterpret_cast<uint8_t*>(kSignatureAddressOne), kSignatureWordOne);
    WriteWord(reinterpret_cast<uint8_t*>(kSignatureAddressZero), 0);
    uint8_t code[] = {
        0x8B, 0xFF,                          // mov edi, edi (hot-patchable only)
        0x55,                                // push ebp
        0x8B, 0xEC,                          // mov ebp, esp
        0x83, 0xEC, 0x08,                    // sub esp, 8
        0x89, 0x0D, 0, 0, 0, 0,              // mov [endSceneObject], ecx
        0xFF, 0x05, 0, 0, 0, 0,              // inc dword [endSceneRuns]
        0x83, 0xC4, 0x08,                    // add esp, 8
        0x5D,                                // pop ebp
        0xC2, 0x08, 0x00,                    // ret 8
    };
    // Offsets count from the mov edi, edi: 2 + 1 + 2 + 3 bytes come first, then the two opcode
    // bytes 89 0D, so the address operand starts at 10. The next one starts at 16. Both are
    // patched before the optional first two bytes are dropped.
    WriteWord(code + 10, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&endSceneObject)));
    WriteWord(code + 16, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&endSceneRuns)));
    uint8_t image[kHotPatchPadding + sizeof code];
    std::memset(image, hotPatchable ? 0xCC : 0x00, kHotPatchPadding);
    const size_t skip = hotPatchable ? 0 : 2;
    std::memcpy(image + kHotPatchPadding, code + skip, sizeof code - skip);
    // The image is 32 bytes in either form. Without the first instruction the routine fills bytes
    // 5 to 29 and the last two become zero, so a later call with the other choice leaves no old
    // bytes behind.
    std::memset(image + kHotPatchPadding + sizeof code - skip, 0, skip);
    // Starting the copy five bytes early puts the padding before the entry and the first
    // instruction exactly on it.
    WriteCode(reinterpret_cast<uint8_t*>(kEndSceneEntry - kHotPatchPadding), image, sizeof image);
}

uint32_t EndSceneRuns() { return endSceneRuns; }

void* GameServices() { return &services; }

// Slot 0 is the deleting destructor, and flag 1 asks it to free the object's memory too, so the
// pointer is dead afterwards.
void DestroyPlugin(void* plugin) { Slot<void*(__fastcall*)(void*, void*, uint32_t)>(plugin, 0)(plugin, nullptr, 1); }

void ToggleTestMode(void* plugin) {
    Slot<void(__fastcall*)(void*, void*)>(plugin, 2)(plugin, nullptr);
    using Input = void(__fastcall*)(void*, void*, int32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
    // Of the five flags after the leading integer only the last, select, is set. Each takes a
    // whole stack word.
    Slot<Input>(plugin, 4)(plugin, nullptr, 0, 0, 0, 0, 0, 1);
}

Game CreateGame() {
    Game game;
    game.window = CreateWindowExA(0, "STATIC", "game", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, kWidth, kHeight,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    game.direct3d = Direct3DCreate9(D3D_SDK_VERSION);
    // A partly filled Game goes back with created still E_FAIL; ReleaseGame copes with the null
    // members.
    if (!game.window || !game.direct3d) return game;
    game.created = CreateGameDevice(game.direct3d, game.window, kWidth, kHeight, false, &game.device);
    return game;
}

// The window goes last because the device presents to it. Clearing the struct makes a second call
// harmless.
void ReleaseGame(Game& game) {
    if (game.device) game.device->Release();
    if (game.direct3d) game.direct3d->Release();
    if (game.window) DestroyWindow(game.window);
    game = Game();
}

HRESULT ResetGame(Game& game) {
    D3DPRESENT_PARAMETERS parameters = GamePresentParameters(game.window, kWidth, kHeight, false);
    return game.device->Reset(&parameters);
}

void Frame(IDirect3DDevice9* device) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    device->BeginScene();
    // Called inside the scene, so that whatever a hook on the routine draws still belongs to this
    // frame.
    CallEndScene(frameObject);
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
}

int LitFrame(Game& game) {
    game.device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    game.device->BeginScene();
    CallEndScene(frameObject);
    game.device->EndScene();
    BackBufferPixels buffer;
    // Read before Present, which may discard the back buffer's contents. A failed read still
    // presents, so the frame is completed before -1 is returned.
    const bool read = ReadBackBuffer(game.device, buffer);
    game.device->Present(nullptr, nullptr, nullptr, nullptr);
    if (!read) return -1;
    int lit = 0;
    // The clear made everything black, so a nonzero word is something drawn since.
    for (uint32_t pixel : buffer.pixels) lit += pixel != 0 ? 1 : 0;
    return lit;
}

RenderThread::RenderThread(IDirect3DDevice9* device) : device_(device) {
    // The thread may run before the constructor returns; device_, stop_ and frames_ are already
    // initialised by then.
    thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
}

RenderThread::~RenderThread() { Stop(); }

DWORD WINAPI RenderThread::Run(void* self) {
    RenderThread& loop = *static_cast<RenderThread*>(self);
    // The flag is looked at between frames, so a frame once begun is finished before the thread
    // ends.
    while (!loop.stop_) {
        Frame(loop.device_);
        InterlockedIncrement(&loop.frames_);
    }
    return 0;
}

bool RenderThread::WaitForFrames(LONG count) {
    const LONG start = frames_;
    for (int tries = 0; tries < 10000; ++tries) {
        // Counts from the value at entry: with start 40 and count 3 it returns true once frames_
        // reaches 43.
        if (frames_ - start >= count) return true;
        Sleep(1);
    }
    return false;
}

bool RenderThread::Stop() {
    // Also covers a thread that could not be created and a second call, such as the destructor's
    // after an explicit Stop.
    if (!thread_) return false;
    stop_ = 1;
    const bool ended = WaitForSingleObject(thread_, 10000) == WAIT_OBJECT_0;
    // Starts at 1 so that a failed query does not pass for the 0 that Run returns.
    DWORD exitCode = 1;
    GetExitCodeThread(thread_, &exitCode);
    CloseHandle(thread_);
    thread_ = nullptr;
    return ended && exitCode == 0;
}
