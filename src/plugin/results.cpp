// The host's stage events and the plugin's results page.
#include "plugin/results.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "plugin/catalogues.h"
#include "plugin/plugin.h"

namespace {

constexpr int kNoticeSize = 128;
constexpr int kHeadingSize = 128;

// The single-precision value nearest 1/60, as the minutes have always been
// taken with it.
constexpr float kMinutesPerSecond = 0.016666668f;

// The host draws the start notice in the colour set last: opaque white.
constexpr float kNoticeX = 10.0f;
constexpr float kNoticeY = 50.0f;
constexpr float kNoticeWidth = 150.0f;

// The host's menu colours and text styles.
constexpr int32_t kItemColour = 3;
constexpr int32_t kTitleColour = 4;
constexpr int32_t kBodyStyle = 0;
constexpr int32_t kTitleStyle = 1;

// The whole part of a magnitude as an int. The host's times are floats of any
// size (or not numbers at all), and an int cannot hold every float.
int WholePart(float magnitude) {
    if (!(magnitude >= 0.0f)) return 0;
    if (magnitude >= 2147483520.0f) return INT32_MAX;  // the largest float below 2^31
    return static_cast<int>(magnitude);
}

const char* TextOrEmpty(const char* text) { return text ? text : ""; }

struct ResultRow {
    const char* label;
    float labelX;
    float timeX;
    float y;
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
    host->DrawTextAt(130.0f, 49.0f, "Results");
    host->SetColour(0.5f, 0.5f, 0.5f, 1.0f);
    host->FillBox(120.0f, 98.0f, 330.0f, 20.0f);
    host->SetTextStyle(kBodyStyle);
    host->SetMenuColour(kItemColour);

    char heading[kHeadingSize];
    std::snprintf(heading, sizeof heading, "Stage Result for %s ( %s ).", resultTitle, TextOrEmpty(CarName(carSlot)));
    host->DrawTextAt(130.0f, 100.0f, heading);

    if (!(finishTime > 0.0f)) {
        host->DrawTextAt(130.0f, 125.0f, "DNF");
        return;
    }

    // The times are cumulative from the start; the sectors are their
    // differences, taken in floats.
    const ResultRow rows[] = {
        {"CheckPoint1", 130.0f, 200.0f, 125.0f, checkpoint1Time},
        {"CheckPoint2", 130.0f, 200.0f, 150.0f, checkpoint2Time},
        {"Finish", 130.0f, 200.0f, 175.0f, finishTime},
        {"Sector1", 330.0f, 380.0f, 125.0f, checkpoint1Time},
        {"Sector2", 330.0f, 380.0f, 150.0f, checkpoint2Time - checkpoint1Time},
        {"Sector3", 330.0f, 380.0f, 175.0f, finishTime - checkpoint2Time},
    };
    for (const ResultRow& row : rows) {
        char time[kResultTimeSize];
        char text[kResultTimeSize + 2];
        FormatResultTime(time, sizeof time, row.time, false);
        std::snprintf(text, sizeof text, ": %s", time);
        host->DrawTextAt(row.labelX, row.y, row.label);
        host->DrawTextAt(row.timeX, row.y, text);
    }
}
