#pragma once
// Turns the frame's telemetry into each gauge's value, percent and bar end.

// Live values in races and replays (game states 1, 2, 8 and 9), every gauge
// at its maximum while TestMode is 1, and an empty panel otherwise, when the
// telemetry is cleared too.
void ComputeGaugeValues();
