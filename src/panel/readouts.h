#pragma once
// The value texts of the panel, written into the slots' 16-byte fields and cut
// to 15 characters. The only formatting on the per-frame path.
#include "panel/gauge_records.h"

// The readout text of one gauge from its slot; the Time gauge shows the stage
// time instead.
void WriteReadoutText(int32_t id, GaugeSlot& slot, float stageTime);

// "Time  mm:ss.mmm", two blanks after the word.
void WriteTimeText(char* text, float seconds);

// "L", "C" or "R" for the steering value's sign.
void WriteSteeringIndicatorText(char* text, float steering);

// "%02d:%02d.%03d" of minutes, seconds and milliseconds of the time rounded
// to whole milliseconds, in one static buffer that each call overwrites.
// Minutes wrap after 99; a time that is not a finite number gives
// "00:00.000".
const char* FormatLapTime(float seconds);
