#include "wine/support/message_capture.h"

#include <windows.h>

#include <ostream>
#include <utility>

namespace {

HHOOK messageHook = nullptr;
std::vector<CapturedBox> captured;
std::function<void()> whileBoxOpen;

BOOL CALLBACK CollectStaticText(HWND child, LPARAM param) {
    char className[32] = {};
    GetClassNameA(child, className, sizeof className);
    if (lstrcmpiA(className, "Static") == 0) {
        char text[2048] = {};
        GetWindowTextA(child, text, sizeof text);
        if (text[0] != '\0') {
            *reinterpret_cast<std::string*>(param) = text;
            return FALSE;
        }
    }
    return TRUE;
}

// A box is read once its dialog has been set up (WM_INITDIALOG has returned),
// moved off the screen and closed with OK as a player would. Off the screen,
// Wine never maps it on the X server: a box that was mapped costs two seconds
// as it closes, while Wine waits for a window manager that the tests' X
// server does not have to confirm that it is gone.
LRESULT CALLBACK OnMessageDone(int code, WPARAM wParam, LPARAM lParam) {
    const CWPRETSTRUCT* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && message->message == WM_INITDIALOG) {
        HWND window = message->hwnd;
        char className[32] = {};
        GetClassNameA(window, className, sizeof className);
        // The hook is on this thread only, so every box here is ours.
        if (lstrcmpA(className, "#32770") == 0) {
            CapturedBox box;
            char title[512] = {};
            GetWindowTextA(window, title, sizeof title);
            box.title = title;
            EnumChildWindows(window, CollectStaticText, reinterpret_cast<LPARAM>(&box.text));
            box.owner = GetWindow(window, GW_OWNER);
            captured.push_back(box);
            if (whileBoxOpen) whileBoxOpen();
            SetWindowPos(window, nullptr, -32000, -32000, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            PostMessageA(window, WM_COMMAND, IDOK, 0);
        }
    }
    return CallNextHookEx(messageHook, code, wParam, lParam);
}

}  // namespace

MessageBoxCapture::MessageBoxCapture() {
    captured.clear();
    whileBoxOpen = nullptr;
    messageHook = SetWindowsHookExA(WH_CALLWNDPROCRET, OnMessageDone, nullptr, GetCurrentThreadId());
}

MessageBoxCapture::~MessageBoxCapture() {
    if (messageHook) UnhookWindowsHookEx(messageHook);
    messageHook = nullptr;
    whileBoxOpen = nullptr;
}

const std::vector<CapturedBox>& MessageBoxCapture::boxes() const { return captured; }

void MessageBoxCapture::clear() { captured.clear(); }

void MessageBoxCapture::whileOpen(std::function<void()> action) { whileBoxOpen = std::move(action); }

std::ostream& operator<<(std::ostream& out, const CapturedBox& box) {
    return out << "{\"" << box.text << "\", \"" << box.title << "\"}";
}
