// Placeholder until the layout lands.
#include "panel/layout.h"

#include "panel/gauge_records.h"
#include "platform/result.h"

GaugeSlot GaugeSlots[GaugeCount];

int32_t InitProc(void*) { return E_FAIL; }
int32_t BuildPanel() { return E_FAIL; }
void ReleasePanel() {}
int32_t RoundHalfUp(float) { return 0; }
