#include "wine/support/message_capture.h"

#include <windows.h>

#include <ostream>

namespace {

HHOOK cbtHook = nullptr;
std::vector<CapturedBox> captured;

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

LRESULT CALLBACK OnCbt(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        HWND window = reinterpret_cast<HWND>(wParam);
        char className[32] = {};
        GetClassNameA(window, className, sizeof className);
        // Only this thread's own boxes: every test program under one Wine
        // prefix shares a desktop, and a box of another program is not ours
        // to read or close.
        if (lstrcmpA(className, "#32770") == 0 && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
            CapturedBox box;
            char title[512] = {};
            GetWindowTextA(window, title, sizeof title);
            box.title = title;
            EnumChildWindows(window, CollectStaticText, reinterpret_cast<LPARAM>(&box.text));
            captured.push_back(box);
            PostMessageA(window, WM_COMMAND, IDOK, 0);
        }
    }
    return CallNextHookEx(cbtHook, code, wParam, lParam);
}

}  // namespace

MessageBoxCapture::MessageBoxCapture() {
    captured.clear();
    cbtHook = SetWindowsHookExA(WH_CBT, OnCbt, nullptr, GetCurrentThreadId());
}

MessageBoxCapture::~MessageBoxCapture() {
    if (cbtHook) UnhookWindowsHookEx(cbtHook);
    cbtHook = nullptr;
}

const std::vector<CapturedBox>& MessageBoxCapture::boxes() const { return captured; }

void MessageBoxCapture::clear() { captured.clear(); }

std::ostream& operator<<(std::ostream& out, const CapturedBox& box) {
    return out << "{\"" << box.text << "\", \"" << box.title << "\"}";
}
