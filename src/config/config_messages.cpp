#include "config/config_messages.h"

#include <cstdarg>
#include <cstdio>

#include "config/reader_state.h"
#include "platform/system.h"

int32_t ShowConfigError(const char* format, ...) {
    // Past the pass's last box, one box says so and the rest pass unshown.
    if (readerState.problemsShown > MostProblemsShown) return 0;
    if (readerState.problemsShown == MostProblemsShown) {
        ++readerState.problemsShown;
        return ShowMessageBox(FurtherProblemsNotShown, "Error");
    }

    // The longest message, two 127-character texts and its own words, fits
    // with room to spare; a longer one is cut, never overrun.
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    int length = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (length <= 0) return 0;
    ++readerState.problemsShown;
    return ShowMessageBox(text, "Error");
}

int32_t ShowReadFailure(const char* text) { return ShowMessageBox(text, "Error"); }
