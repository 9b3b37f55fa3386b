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

// Fonts are drawn by a real D3DX: one of the other versions that Wine (or a
// DirectX runtime) ships, which this library does not replace.
CreateFontProc RealCreateFont() {
    static CreateFontProc found = nullptr;
    if (found) return found;
    const char* libraries[] = {"d3dx9_42.dll", "d3dx9_41.dll", "d3dx9_40.dll", "d3dx9_39.dll"};
    for (const char* name : libraries) {
        HMODULE module = LoadLibraryA(name);
        if (!module) continue;
        found = reinterpret_cast<CreateFontProc>(reinterpret_cast<void*>(GetProcAddress(module, "D3DXCreateFontA")));
        if (found) break;
    }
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
            *font = WrapFont(inner);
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

// Set by the simulator; null stops the reports.
extern "C" __declspec(dllexport) void __cdecl StandInSetTraceSink(StandInTraceSink sink) { SetTraceSink(sink); }

// Microseconds spent in drawing calls so far.
extern "C" __declspec(dllexport) double __cdecl StandInSpentMicroseconds() { return SpentMicroseconds(); }
