#pragma once
// Turns the frame's telemetry into each gauge's value, percent and bar end.

// Live values in the live game states (LiveGameState), every gauge
// at its maximum while TestMode is on, and an empty panel otherwise, when the
// telemetry is cleared too.
void ComputeGaugeValues();
