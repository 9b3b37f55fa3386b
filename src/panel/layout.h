#pragma once
// The panel's drawing objects and the layout of the sixteen gauges.
#include <cstdint>

int32_t InitProc(void* device);
int32_t BuildPanel();
void ReleasePanel();
int32_t RoundHalfUp(float x);
