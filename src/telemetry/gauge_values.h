#pragma once
// Turns the frame's telemetry into each gauge's value, percent and bar end.

void ComputeGaugeValues();
