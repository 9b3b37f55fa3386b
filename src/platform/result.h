#pragma once
// Result codes shared by every subsystem: 0 for success, negative for failure.
// Callers test the sign, never compare with a particular failure.
#include <cstdint>

#ifndef E_FAIL
constexpr int32_t E_FAIL = static_cast<int32_t>(0x80004005u);
#endif
#ifndef E_ABORT
constexpr int32_t E_ABORT = static_cast<int32_t>(0x80004004u);
#endif

inline bool Failed(int32_t result) { return result < 0; }
