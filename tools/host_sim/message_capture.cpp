#include "message_capture.h"

#include <windows.h>

#include <cstdio>

#include "sim_trace.h"

namespace {

HHOOK messageHook = nullptr;
int boxCount = 0;

BOOL CALLBACK FindStaticText(HWND child, LPARAM param) {
    char className[32] = {};
    GetClassNameA(child, className, sizeof className);
    if (lstrcmpiA(className, "Static") != 0) return TRUE;
    char* text = reinterpret_cast<char*>(param);
    GetWindowTextA(child, text, 2048);
    return text[0] == '\0';  // the icon is a Static without text
}

// A box is caught when its dialog has been set up (WM_INITDIALOG has
// returned): that happens on the showing thread whether or not the box ever
// becomes the active window, which under a desktop shared with other
// programs it may not.
LRESULT CALLBACK OnMessageDone(int code, WPARAM wParam, LPARAM lParam) {
    const CWPRETSTRUCT* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && message->message == WM_INITDIALOG &&
        GetWindowThreadProcessId(message->hwnd, nullptr) == GetCurrentThreadId()) {
        char className[32] = {};
        GetClassNameA(message->hwnd, className, sizeof className);
        if (lstrcmpA(className, "#32770") == 0) {
            char title[512] = {};
            char text[2048] = {};
            GetWindowTextA(message->hwnd, title, sizeof title);
            EnumChildWindows(message->hwnd, FindStaticText, reinterpret_cast<LPARAM>(text));
            ++boxCount;
            TraceEvent("box", "\"title\":%s,\"text\":%s", Json(title).c_str(), Json(text).c_str());
            FlushTrace();
            for (char* c = text; *c; ++c) {
                if (*c == '\n' || *c == '\r') *c = '|';  // one line per box on the console
            }
            std::fprintf(stderr, "host_sim: message box \"%s\": %s\n", title, text);
            // Off the screen Wine never maps the box on the X server, and a
            // mapped box costs two seconds as it closes: Wine waits that long
            // for a window manager, which the virtual display lacks.
            SetWindowPos(message->hwnd, nullptr, -32000, -32000, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            PostMessageA(message->hwnd, WM_COMMAND, IDOK, 0);
        }
    }
    return CallNextHookEx(messageHook, code, wParam, lParam);
}

}  // namespace

void StartMessageCapture() {
    if (!messageHook) messageHook = SetWindowsHookExA(WH_CALLWNDPROCRET, OnMessageDone, nullptr, GetCurrentThreadId());
}

void StopMessageCapture() {
    if (messageHook) UnhookWindowsHookEx(messageHook);
    messageHook = nullptr;
}

int CapturedBoxCount() { return boxCount; }
