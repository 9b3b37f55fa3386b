#include "config/config_messages.h"

#include <cstdarg>
#include <cstdio>

#include "platform/system.h"

int32_t ShowConfigError(const char* format, ...) {
    // The longest message, two 127-character texts and its own words, fits
    // with room to spare; a longer one is cut, never overrun.
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    int length = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (length <= 0) return 0;
    return ShowMessageBox(text, "Error");
}
