// The host's stage events and the plugin's results page.
#include "plugin/results.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "plugin/catalogues.h"
#include "plugin/host_menu.h"
#include "plugin/plugin.h"

namespace {

constexpr int NoticeSize = 128;
constexpr int HeadingSize = 128;

// The single-precision value nearest 1/60, as the minutes have always been
// taken with it.
constexpr float MinutesPerSecond = 0.016666668f;

// The whole part of a magnitude as an int. The host's times are floats of any
// size (or not numbers at all), and an int cannot hold every float.
int WholePart(float magnitude) {
    if (!(magnitude >= 0.0f)) return 0;
    if (magnitude >= 2147483520.0f) return INT32_MAX;  // the largest float below 2^31
    return static_cast<int>(magnitude);
}

const char* TextOrEmpty(const char* text) { return text ? text : ""; }

// The two columns of times.
enum class ResultColumn { Times, Sectors };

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
    const int minutes = WholePart(magnitude * MinutesPerSecond);
    std::snprintf(buffer, size, "%s%02d:%02d:%02d", sign, minutes, wholeSeconds, hundredths);
    return buffer;
}

void Plugin::OnStageStarted(int32_t, const char* title, bool failed) {
    title = TextOrEmpty(title);
    char notice[NoticeSize];
    if (failed)
        std::snprintf(notice, sizeof notice, "%s failed to start.", title);
    else
        std::snprintf(notice, sizeof notice, "%s started.", title);
    std::snprintf(resultTitle, sizeof resultTitle, "%s", title);
    // The host draws the notice in the colour set last.
    host->SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    host->ShowNotice(notice, NoticeX, NoticeY, NoticeWidth);
}

void Plugin::OnStageResults(float checkpoint1, float checkpoint2, float finish, const char* title) {
    checkpoint1Time = checkpoint1;
    checkpoint2Time = checkpoint2;
    finishTime = finish;
    std::snprintf(resultTitle, sizeof resultTitle, "%s", TextOrEmpty(title));
}

void Plugin::DrawResultsPage() {
    host->SetMenuColour(TitleColour);
    host->SetTextStyle(TitleStyle);
    host->DrawTextAt(ResultsX, TitleY, "Results");
    host->SetColour(0.5f, 0.5f, 0.5f, 1.0f);
    FillBox(host, HeadingBand);
    host->SetTextStyle(BodyStyle);
    host->SetMenuColour(ItemColour);

    char heading[HeadingSize];
    std::snprintf(heading, sizeof heading, "Stage Result for %s ( %s ).", resultTitle, TextOrEmpty(CarName(carSlot)));
    host->DrawTextAt(ResultsX, HeadingY, heading);

    if (!(finishTime > 0.0f)) {
        host->DrawTextAt(ResultsX, FirstRowY, "DNF");
        return;
    }

    // The times are cumulative from the start; the sectors are their
    // differences, taken in floats.
    const ResultRow rows[] = {
        {"CheckPoint1", ResultColumn::Times, 0, checkpoint1Time},
        {"CheckPoint2", ResultColumn::Times, 1, checkpoint2Time},
        {"Finish", ResultColumn::Times, 2, finishTime},
        {"Sector1", ResultColumn::Sectors, 0, checkpoint1Time},
        {"Sector2", ResultColumn::Sectors, 1, checkpoint2Time - checkpoint1Time},
        {"Sector3", ResultColumn::Sectors, 2, finishTime - checkpoint2Time},
    };
    for (const ResultRow& row : rows) {
        char time[ResultTimeSize];
        char text[ResultTimeSize + 2];
        FormatResultTime(time, sizeof time, row.time, false);
        std::snprintf(text, sizeof text, ": %s", time);
        const bool sectors = row.column == ResultColumn::Sectors;
        const float y = FirstRowY + RowHeight * static_cast<float>(row.row);
        host->DrawTextAt(sectors ? SectorsLabelX : TimesLabelX, y, row.label);
        host->DrawTextAt(sectors ? SectorsX : TimesX, y, text);
    }
}
