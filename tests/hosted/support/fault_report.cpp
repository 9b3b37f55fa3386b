#include "hosted/support/fault_report.h"

#include <cstdio>
#include <cstring>

// A fault on any thread ends the run at once with where it happened, rather
// than waiting for a debugger that the tests' X server has no one to show.
LONG WINAPI ReportFault(EXCEPTION_POINTERS* fault) {
    const EXCEPTION_RECORD& record = *fault->ExceptionRecord;
    HMODULE module = nullptr;
    char path[MAX_PATH] = "no module";
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCSTR>(record.ExceptionAddress), &module))
        GetModuleFileNameA(module, path, sizeof path);
    std::fprintf(stderr, "fault 0x%08lX at %p (%s + 0x%lX), data address %p, on thread %lu\n", record.ExceptionCode,
                 record.ExceptionAddress, path,
                 static_cast<unsigned long>(static_cast<const char*>(record.ExceptionAddress) -
                                            reinterpret_cast<const char*>(module)),
                 record.NumberParameters > 1 ? reinterpret_cast<void*>(record.ExceptionInformation[1]) : nullptr,
                 GetCurrentThreadId());
    // The code addresses on the faulting thread's stack, innermost first: the
    // calls that led there.
    const uintptr_t* stack = reinterpret_cast<const uintptr_t*>(fault->ContextRecord->Esp);
    for (int word = 0, shown = 0; word < 1024 && shown < 24; ++word) {
        MEMORY_BASIC_INFORMATION region = {};
        if (!VirtualQuery(stack + word, &region, sizeof region) || region.State != MEM_COMMIT) break;
        HMODULE caller = nullptr;
        if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                reinterpret_cast<LPCSTR>(stack[word]), &caller))
            continue;
        char name[MAX_PATH] = {};
        GetModuleFileNameA(caller, name, sizeof name);
        const char* base = std::strrchr(name, '\\');
        std::fprintf(stderr, "  stack %s + 0x%lX\n", base ? base + 1 : name,
                     static_cast<unsigned long>(stack[word] - reinterpret_cast<uintptr_t>(caller)));
        ++shown;
    }
    std::fflush(stderr);
    ExitProcess(kFaultExitCode);
}
