#pragma once
// The host's own names of its stages, for the titles it passes with a start.
#include <cstdint>

const char* StageTitle(int32_t mapId);
