#include "message_capture.h"

#include <windows.h>

#include <cstdio>

#include "sim_trace.h"

namespace {

HHOOK cbtHook = nullptr;
int boxCount = 0;

BOOL CALLBACK FindStaticText(HWND child, LPARAM param) {
    char className[32] = {};
    GetClassNameA(child, className, sizeof className);
    if (lstrcmpiA(className, "Static") != 0) return TRUE;
    char* text = reinterpret_cast<char*>(param);
    GetWindowTextA(child, text, 2048);
    return text[0] == '\0';  // the icon is a Static without text
}

LRESULT CALLBACK OnCbt(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        HWND window = reinterpret_cast<HWND>(wParam);
        char className[32] = {};
        GetClassNameA(window, className, sizeof className);
        if (lstrcmpA(className, "#32770") == 0) {
            char title[512] = {};
            char text[2048] = {};
            GetWindowTextA(window, title, sizeof title);
            EnumChildWindows(window, FindStaticText, reinterpret_cast<LPARAM>(text));
            ++boxCount;
            TraceEvent("box", "\"title\":%s,\"text\":%s", Json(title).c_str(), Json(text).c_str());
            FlushTrace();
            std::fprintf(stderr, "host_sim: message box \"%s\": %s\n", title, text);
            PostMessageA(window, WM_COMMAND, IDOK, 0);
        }
    }
    return CallNextHookEx(cbtHook, code, wParam, lParam);
}

}  // namespace

void StartMessageCapture() {
    if (!cbtHook) cbtHook = SetWindowsHookExA(WH_CBT, OnCbt, nullptr, GetCurrentThreadId());
}

void StopMessageCapture() {
    if (cbtHook) UnhookWindowsHookEx(cbtHook);
    cbtHook = nullptr;
}

int CapturedBoxCount() { return boxCount; }
