// Asks the GL driver itself, through Wine's opengl32 in this very process:
// the library and driver that Wine's Direct3D draws with. A window of its
// own, so that the game window's pixel format stays Direct3D's.
#include "gl_renderer.h"

#include <windows.h>
#include <GL/gl.h>

namespace {

std::string Text(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

std::string GlRenderer() {
    WNDCLASSA windowClass = {};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "MorvelGlRenderer";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "", WS_POPUP, 0, 0, 16, 16, nullptr, nullptr,
                                  windowClass.hInstance, nullptr);
    if (!window) return "";
    std::string renderer;
    HDC dc = GetDC(window);
    PIXELFORMATDESCRIPTOR format = {};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 24;
    const int chosen = dc ? ChoosePixelFormat(dc, &format) : 0;
    if (chosen != 0 && SetPixelFormat(dc, chosen, &format)) {
        HGLRC context = wglCreateContext(dc);
        if (context && wglMakeCurrent(dc, context)) {
            renderer = Text(GL_RENDERER);
            if (!renderer.empty()) renderer += ", OpenGL " + Text(GL_VERSION);
            wglMakeCurrent(nullptr, nullptr);
        }
        if (context) wglDeleteContext(context);
    }
    if (dc) ReleaseDC(window, dc);
    DestroyWindow(window);
    return renderer;
}
