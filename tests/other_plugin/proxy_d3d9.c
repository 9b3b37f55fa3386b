/* A proxy d3d9.dll, as players put beside a game's executable: it loads the
 * system's own d3d9.dll and exports Direct3DCreate9 as a five-byte thunk,
 * a jmp rel32 to the real function, written when the proxy is loaded. */
#include <windows.h>

/* Eight bytes of room for the thunk; ret until it is written. */
__asm__(".text\n"
        ".globl _Direct3DCreate9@4\n"
        ".p2align 4\n"
        "_Direct3DCreate9@4:\n"
        "    .byte 0xC2, 0x04, 0x00, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC\n");
void* __stdcall Direct3DCreate9(UINT sdkVersion);

static BOOL WriteThunk(void) {
    char path[MAX_PATH];
    UINT length = GetSystemDirectoryA(path, MAX_PATH - 16);
    if (length == 0 || length >= MAX_PATH - 16) return FALSE;
    lstrcatA(path, "\\d3d9.dll");
    HMODULE real = LoadLibraryA(path);
    unsigned char* target = real ? (unsigned char*)GetProcAddress(real, "Direct3DCreate9") : NULL;
    if (!target) return FALSE;
    unsigned char* thunk = (unsigned char*)(void*)Direct3DCreate9;
    DWORD previous = 0;
    if (!VirtualProtect(thunk, 5, PAGE_EXECUTE_READWRITE, &previous)) return FALSE;
    LONG rel = (LONG)(target - (thunk + 5));
    CopyMemory(thunk + 1, &rel, sizeof rel);
    thunk[0] = 0xE9;
    VirtualProtect(thunk, 5, previous, &previous);
    FlushInstructionCache(GetCurrentProcess(), thunk, 5);
    return TRUE;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)instance;
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) return WriteThunk();
    return TRUE;
}
