// The host's stage events and the plugin's results page.
#include "plugin/results.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "plugin/catalogues.h"
#include "plugin/host_menu.h"
#include "plugin/plugin.h"

namespace {

constexpr int kNoticeSize = 128;
constexpr int kHeadingSize = 128;

// The single-precision value nearest 1/60, as the minutes have always been
// taken with it.
constexpr float kMinutesPerSecond = 0.016666668f;

// The whole part of a magnitude as an int. The host's times are floats of any
// size (or not numbers at all), and an int cannot hold every float.
int WholePart(float magnitude) {
    if (!(magnitude >= 0.0f)) return 0;
    if (magnitude >= 2147483520.0f) return INT32_MAX;  // the largest float below 2^31
    return static_cast<int>(magnitude);
}

const char* TextOrEmpty(const char* text) { return text ? text : ""; }

// The two columns of times.
enum ResultColumn { kTimesColumn, kSectorsColumn };

struct ResultRow {
    const char* label;
    ResultColumn column;
    int32_t row;
    float time;
};

}  // namespace

char* FormatResultTime(char* buffer, size_t size, float seconds, bool showPlus) {
    const char* sign = seconds < 0.0f ? "-" : (showPlus ? "+" : "");
    const float magnitude = std::fabs(seconds);
    // Taken modulo on whole floats, so that a time too large for an int still
    // gives its true hundredths and seconds.
    const int hundredths = WholePart(std::fmod(std::trunc(magnitude * 100.0f), 100.0f));
    const int wholeSeconds = WholePart(std::fmod(std::trunc(magnitude), 60.0f));
    const int minutes = WholePart(magnitude * kMinutesPerSecond);
    std::snprintf(buffer, size, "%s%02d:%02d:%02d", sign, minutes, wholeSeconds, hundredths);
    return buffer;
}

void Plugin::OnStageStarted(int32_t, const char* title, bool failed) {
    title = TextOrEmpty(title);
    char notice[kNoticeSize];
    if (failed)
        std::snprintf(notice, sizeof notice, "%s failed to start.", title);
    else
        std::snprintf(notice, sizeof notice, "%s started.", title);
    std::snprintf(resultTitle, sizeof resultTitle, "%s", title);
    // The host draws the notice in the colour set last.
    host->SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    host->ShowNotice(notice, kNoticeX, kNoticeY, kNoticeWidth);
}

void Plugin::OnStageResults(float checkpoint1, float checkpoint2, float finish, const char* title) {
    checkpoint1Time = checkpoint1;
    checkpoint2Time = checkpoint2;
    finishTime = finish;
    std::snprintf(resultTitle, sizeof resultTitle, "%s", TextOrEmpty(title));
}

void Plugin::DrawResultsPage() {
    host->SetMenuColour(kTitleColour);
    host->SetTextStyle(kTitleStyle);
    host->DrawTextAt(kResultsX, kTitleY, "Results");
    host->SetColour(0.5f, 0.5f, 0.5f, 1.0f);
    FillBox(host, kHeadingBand);
    host->SetTextStyle(kBodyStyle);
    host->SetMenuColour(kItemColour);

    char heading[kHeadingSize];
    std::snprintf(heading, sizeof heading, "Stage Result for %s ( %s ).", resultTitle, TextOrEmpty(CarName(carSlot)));
    host->DrawTextAt(kResultsX, kHeadingY, heading);

    if (!(finishTime > 0.0f)) {
        host->DrawTextAt(kResultsX, kFirstRowY, "DNF");
        return;
    }

    // The times are cumulative from the start; the sectors are their
    // differences, taken in floats.
    const ResultRow rows[] = {
        {"CheckPoint1", kTimesColumn, 0, checkpoint1Time},
        {"CheckPoint2", kTimesColumn, 1, checkpoint2Time},
        {"Finish", kTimesColumn, 2, finishTime},
        {"Sector1", kSectorsColumn, 0, checkpoint1Time},
        {"Sector2", kSectorsColumn, 1, checkpoint2Time - checkpoint1Time},
        {"Sector3", kSectorsColumn, 2, finishTime - checkpoint2Time},
    };
    for (const ResultRow& row : rows) {
        char time[kResultTimeSize];
        char text[kResultTimeSize + 2];
        FormatResultTime(time, sizeof time, row.time, false);
        std::snprintf(text, sizeof text, ": %s", time);
        const bool sectors = row.column == kSectorsColumn;
        const float y = kFirstRowY + kRowHeight * static_cast<float>(row.row);
        host->DrawTextAt(sectors ? kSectorsLabelX : kTimesLabelX, y, row.label);
        host->DrawTextAt(sectors ? kSectorsX : kTimesX, y, text);
    }
}
