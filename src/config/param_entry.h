#pragma once
// One line of a configuration file, and one row of the parameter table.
#include <cstdint>

// Scoped, because windows.h has types named DWORD, BOOLEAN and FLOAT.
enum class ParamKind : int32_t {
    COMMENT = 0,
    SECTION = 1,
    BOOLEAN = 3,
    DWORD = 4,
    FLOAT = 5,
    INTEGER = 6,
    STRING = 7,
    END = 8,
};

struct ParamEntry {
    void* setting;  // the run-time setting the row sets; null for comment, section and end rows
    ParamKind kind;
    char indent[128];
    char section[128];
    char name[128];
    char delimiter[128];
    char value[128];
    char comment[512];
};
