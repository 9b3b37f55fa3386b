/* A stand-in for the host game's executable image: a 32-bit program at the
 * usual image base whose zero-filled data section covers every fixed address
 * that the game keeps (signature words, the end-of-scene entry, the root
 * pointers). It carries no runtime library, so its own code and data stay
 * well below the first of those addresses.
 *
 *   host_shell.exe LOGIC.dll [ARGUMENTS]
 *
 * loads LOGIC.dll, calls its export
 *   int __cdecl HostMain(char* hostSpace, unsigned hostSpaceSize, const char* arguments)
 * with the bounds of the covered range and the rest of the command line, and
 * exits with its result. */
#include <windows.h>

#define HOST_SPACE_SIZE 0x1300000u

/* Zero-initialised, so the loader maps it without any bytes in the file. */
static char hostSpace[HOST_SPACE_SIZE];

typedef int(__cdecl* HostMainFunction)(char*, unsigned, const char*);

static const char* SkipBlanks(const char* at) {
    while (*at == ' ' || *at == '\t') ++at;
    return at;
}

/* Steps over one command-line token, quoted or not; copies it when out is given. */
static const char* TakeToken(const char* at, char* out, unsigned size) {
    unsigned length = 0;
    int quoted = 0;
    at = SkipBlanks(at);
    while (*at && (quoted || (*at != ' ' && *at != '\t'))) {
        if (*at == '"') {
            quoted = !quoted;
        } else if (out && length + 1 < size) {
            out[length++] = *at;
        }
        ++at;
    }
    if (out && size) out[length] = '\0';
    return at;
}

static void Say(const char* text) {
    DWORD written;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, lstrlenA(text), &written, NULL);
}

void __stdcall ShellEntry(void) {
    char logicPath[MAX_PATH];
    const char* rest = TakeToken(GetCommandLineA(), NULL, 0);
    rest = SkipBlanks(TakeToken(rest, logicPath, sizeof logicPath));
    if (!logicPath[0]) {
        Say("usage: host_shell.exe LOGIC.dll [ARGUMENTS]\n");
        ExitProcess(2);
    }
    HMODULE logic = LoadLibraryA(logicPath);
    if (!logic) {
        Say("host_shell: cannot load the logic library\n");
        ExitProcess(3);
    }
    HostMainFunction hostMain = (HostMainFunction)(void*)GetProcAddress(logic, "HostMain");
    if (!hostMain) {
        Say("host_shell: the logic library has no HostMain\n");
        ExitProcess(4);
    }
    ExitProcess((UINT)hostMain(hostSpace, HOST_SPACE_SIZE, rest));
}
