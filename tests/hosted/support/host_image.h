#pragma once
// What the game's executable image holds that the plugin looks at, written
// into the host stand-in's image: the signature word of one game variant and
// a small end-of-scene member function at that variant's fixed entry.
#include <cstdint>

constexpr uint32_t kSignatureAddressOne = 0x47379D;
constexpr uint32_t kSignatureWordOne = 0x7EAC48A3;
constexpr uint32_t kSignatureAddressZero = 0x4756CF;
constexpr uint32_t kEndSceneEntryOne = 0x40E890;
// Where the first variant keeps the addresses of its game, physics and car
// information objects.
constexpr uint32_t kGameObjectPointerOne = 0x7EAC48;
constexpr uint32_t kPhysicsObjectPointerOne = 0x8D5338;
constexpr uint32_t kCarInfoObjectPointerOne = 0x165FC68;

// How often the stand-in's end-of-scene code ran, and the object it ran on.
extern volatile uint32_t endSceneRuns;
extern volatile uint32_t endSceneObject;

// A stand-in for the game object whose member function ends the scene.
extern uint8_t frameObject[512];

// The first variant's signature (or neither when `recognised` is false), no
// game objects, and its end-of-scene function, made executable, with its
// counts at zero:
//   push ebp; mov ebp, esp; sub esp, 8; mov [endSceneObject], ecx;
//   inc dword [endSceneRuns]; add esp, 8; pop ebp; ret 8
// behind five zero bytes. With hotPatchable it starts mov edi, edi (8B FF)
// behind five bytes of CC instead, as code built for hot patching does.
void PrepareHostImage(bool recognised, bool hotPatchable = false);

// Gives the first variant a game object in the given game state (1 a race,
// 8 a replay, 0 the menus), with physics and car information objects that
// hold zeros, read by the plugin at its next frame.
void SetHostGameState(int32_t state);

// Calls the end-of-scene entry as the game does: a member function with the
// object in ECX and two stack arguments that it pops itself.
void CallEndScene(void* object);
