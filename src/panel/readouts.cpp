/*
 * Turns gauge values and times into the short texts drawn on the panel. DrawPanel has
 * WriteReadoutText refill a slot's field on each frame before drawing it, and the gauge's form
 * picks the format. Both time texts share one split into minutes, seconds and milliseconds, so
 * they round alike.
 */
#include "panel/readouts.h"

#include <cmath>

#include "panel/gauge_records.h"
#include "panel/readout_format.h"
#include "panel/rounding.h"

namespace {

// The one-letter texts need no formatting.
void CopyLetter(char* field, char letter) {
    field[0] = letter;
    field[1] = '\0';
}

struct LapTime {
    int32_t minutes;
    int32_t seconds;
    int32_t milliseconds;
};

LapTime SplitLapTime(float t) {
    LapTime time = {0, 0, 0};
    if (!std::isfinite(t)) return time;
    // Rounded once, to whole milliseconds, and only then split: 59.9996 s
    // is "01:00.000", never a second short of it.
    const int32_t total = RoundHalfUp(t * 1000.0f);
    // 83.4567 s rounds to 83457 ms, which splits into 457 ms, 23 s and 1 min.
    time.milliseconds = total % 1000;
    time.seconds = total / 1000 % 60;
    // The remainder keeps minutes to two digits: 100 minutes reads as 00.
    time.minutes = total / 60000 % 100;
    return time;
}

}  // namespace

void WriteReadoutText(int32_t id, GaugeSlot& slot, float stageTime) {
    // Written into the slot itself, because the batched way reads the text only at the frame's
    // end.
    char* const text = slot.readout.text;
    switch (GaugeForms[id].readout) {
        case ReadoutKind::Whole:
            FormatReadout(text, "%4d%s", RoundHalfUp(slot.value), slot.unit);
            break;
        case ReadoutKind::Thousands:
            FormatReadout(text, "%4d%s", RoundHalfUp(slot.value * 0.001f), slot.unit);
            break;
        case ReadoutKind::GearName:
            if (slot.value > 0)
                FormatReadout(text, "%1d", RoundHalfUp(slot.value));
            else
                CopyLetter(text, slot.value < 0 ? 'R' : 'N');
            break;
        case ReadoutKind::Metres:
            FormatReadout(text, "%#.1f%s", static_cast<double>(slot.value), slot.unit);
            break;
        case ReadoutKind::LapTime:
            WriteTimeText(text, stageTime);
            break;
        case ReadoutKind::Percent:
            // The sign is dropped: -37.5 and 37.5 both read 38.
            FormatReadout(text, "%3d%s ", RoundHalfUp(std::fabs(slot.percent)), slot.unit);
            break;
    }
}

void WriteTimeText(char* text, float seconds) {
    const LapTime time = SplitLapTime(seconds);
    // For times from zero up, six characters of prefix and nine of time exactly fill the 15.
    FormatReadout(text, "Time  %02d:%02d.%03d", time.minutes, time.seconds, time.milliseconds);
}

void WriteSteeringIndicatorText(char* text, float steering) {
    // Zero of either sign, and NaN, fail both comparisons and give C.
    CopyLetter(text, steering < 0 ? 'L' : steering > 0 ? 'R' : 'C');
}

const char* FormatLapTime(float seconds) {
    static char text[GaugeTextSize];
    const LapTime time = SplitLapTime(seconds);
    FormatReadout(text, "%02d:%02d.%03d", time.minutes, time.seconds, time.milliseconds);
    return text;
}
