// The exports of the stand-in d3dx9_43.dll: the two creation functions that
// the plugin imports, and the simulator's hook for the trace.
#include <windows.h>

#include <d3d9.h>
#include <d3dx9.h>

#include "font_wrapper.h"
#include "line_drawer.h"
#include "trace_sink.h"

namespace {

using CreateFontProc = HRESULT(WINAPI*)(IDirect3DDevice9*, INT, UINT, UINT, UINT, WINBOOL, DWORD, DWORD, DWORD,
                                        DWORD, const char*, ID3DXFont**);
using CreateSpriteProc = HRESULT(WINAPI*)(IDirect3DDevice9*, ID3DXSprite**);

// Fonts and sprites are a real D3DX's: one of the other versions that Wine
// (or a DirectX runtime) ships, which this library does not replace.
void* RealFunction(const char* function) {
    const char* libraries[] = {"d3dx9_42.dll", "d3dx9_41.dll", "d3dx9_40.dll", "d3dx9_39.dll"};
    for (const char* name : libraries) {
        HMODULE module = LoadLibraryA(name);
        if (!module) continue;
        void* found = reinterpret_cast<void*>(GetProcAddress(module, function));
        if (found) return found;
    }
    return nullptr;
}

CreateFontProc RealCreateFont() {
    static CreateFontProc found = nullptr;
    if (!found) found = reinterpret_cast<CreateFontProc>(RealFunction("D3DXCreateFontA"));
    return found;
}

CreateSpriteProc RealCreateSprite() {
    static CreateSpriteProc found = nullptr;
    if (!found) found = reinterpret_cast<CreateSpriteProc>(RealFunction("D3DXCreateSprite"));
    return found;
}

}  // namespace

extern "C" __declspec(dllexport) HRESULT WINAPI D3DXCreateLine(IDirect3DDevice9* device, ID3DXLine** line) {
    HRESULT result = CreateStandInLine(device, line);
    if (FAILED(result)) TraceFields("\"call\":\"D3DXCreateLine\",\"result\":%ld", result);
    return result;
}

extern "C" __declspec(dllexport) HRESULT WINAPI D3DXCreateFontA(IDirect3DDevice9* device, INT height, UINT width,
                                                                UINT weight, UINT mipLevels, WINBOOL italic,
                                                                DWORD charSet, DWORD outputPrecision, DWORD quality,
                                                                DWORD pitchAndFamily, const char* faceName,
                                                                ID3DXFont** font) {
    HRESULT result = D3DERR_INVALIDCALL;
    ID3DXFont* inner = nullptr;
    CreateFontProc create = RealCreateFont();
    if (!create) {
        result = E_NOTIMPL;
    } else if (font) {
        result = create(device, height, width, weight, mipLevels, italic, charSet, outputPrecision, quality,
                        pitchAndFamily, faceName, &inner);
        if (SUCCEEDED(result)) {
            *font = WrapFont(inner, device);
            if (!*font) result = E_OUTOFMEMORY;
        }
    }
    if (TraceWanted()) {
        char face[256];
        TraceFields("\"call\":\"D3DXCreateFontA\",\"height\":%d,\"width\":%u,\"weight\":%u,\"mipLevels\":%u,"
                    "\"italic\":%d,\"charSet\":%lu,\"outputPrecision\":%lu,\"quality\":%lu,\"pitchAndFamily\":%lu,"
                    "\"face\":\"%s\",\"result\":%ld",
                    height, width, weight, mipLevels, italic, charSet, outputPrecision, quality, pitchAndFamily,
                    JsonText(face, sizeof face, faceName, -1), result);
    }
    return result;
}

// The plugin makes a sprite only where line drawing fails, which it does
// not here; it is reported all the same.
extern "C" __declspec(dllexport) HRESULT WINAPI D3DXCreateSprite(IDirect3DDevice9* device, ID3DXSprite** sprite) {
    CreateSpriteProc create = RealCreateSprite();
    HRESULT result = create ? create(device, sprite) : E_NOTIMPL;
    TraceFields("\"call\":\"D3DXCreateSprite\",\"result\":%ld", result);
    return result;
}

// Set by the simulator; null stops the reports.
extern "C" __declspec(dllexport) void __cdecl StandInSetTraceSink(StandInTraceSink sink) { SetTraceSink(sink); }

// Microseconds spent in drawing calls so far.
extern "C" __declspec(dllexport) double __cdecl StandInSpentMicroseconds() { return SpentMicroseconds(); }
