#include "hosted/support/host_image.h"

#include <cstring>
#include <initializer_list>

#include "hosted/support/code_bytes.h"

volatile uint32_t endSceneRuns = 0;
volatile uint32_t endSceneObject = 0;
uint8_t frameObject[512];

namespace {

// The game object, whose state stands at 0x728, and the two other objects
// the plugin needs before it reads the state, as large as it reads them.
alignas(16) uint8_t gameObject[0x800];
alignas(16) uint8_t physicsObject[0x10600];
alignas(16) uint8_t carInfoObject[0x200];
constexpr uint32_t kGameStateOffset = 0x728;

// The bytes before a function: padding, which hot-patchable code makes room
// for a jump in.
constexpr uint32_t kPadding = 5;
constexpr uint8_t kHotPatchPadding = 0xCC;
constexpr uint8_t kMovEdiEdi[] = {0x8B, 0xFF};

void* At(uint32_t address) { return reinterpret_cast<void*>(address); }

uint32_t AddressOf(const volatile void* object) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(object));
}

}  // namespace

void SetHostGameState(int32_t state) {
    std::memcpy(gameObject + kGameStateOffset, &state, sizeof state);
    WriteWord(At(kGameObjectPointerOne), AddressOf(gameObject));
    WriteWord(At(kPhysicsObjectPointerOne), AddressOf(physicsObject));
    WriteWord(At(kCarInfoObjectPointerOne), AddressOf(carInfoObject));
}

void PrepareHostImage(bool recognised, bool hotPatchable) {
    WriteWord(At(kSignatureAddressOne), recognised ? kSignatureWordOne : 0);
    WriteWord(At(kSignatureAddressZero), 0);
    for (uint32_t pointer : {kGameObjectPointerOne, kPhysicsObjectPointerOne, kCarInfoObjectPointerOne})
        WriteWord(At(pointer), 0);

    uint8_t body[] = {
        0x55,                                // push ebp
        0x8B, 0xEC,                          // mov ebp, esp
        0x83, 0xEC, 0x08,                    // sub esp, 8
        0x89, 0x0D, 0, 0, 0, 0,              // mov [endSceneObject], ecx
        0xFF, 0x05, 0, 0, 0, 0,              // inc dword [endSceneRuns]
        0x83, 0xC4, 0x08,                    // add esp, 8
        0x5D,                                // pop ebp
        0xC2, 0x08, 0x00,                    // ret 8
    };
    WriteWord(body + 8, AddressOf(&endSceneObject));
    WriteWord(body + 14, AddressOf(&endSceneRuns));

    // The padding, the hot-patch start where there is one, the body, and
    // zeros where a plain start leaves the hot-patch start's room unused.
    uint8_t code[kPadding + sizeof kMovEdiEdi + sizeof body] = {};
    uint8_t* at = code;
    std::memset(at, hotPatchable ? kHotPatchPadding : 0, kPadding);
    at += kPadding;
    if (hotPatchable) {
        std::memcpy(at, kMovEdiEdi, sizeof kMovEdiEdi);
        at += sizeof kMovEdiEdi;
    }
    std::memcpy(at, body, sizeof body);
    WriteCode(At(kEndSceneEntryOne - kPadding), code, sizeof code);
    endSceneRuns = 0;
    endSceneObject = 0;
}

void CallEndScene(void* object) {
    using EndScene = void(__fastcall*)(void* object, void* unusedEdx, uint32_t first, uint32_t second);
    reinterpret_cast<EndScene>(kEndSceneEntryOne)(object, nullptr, 1, 2);
}
