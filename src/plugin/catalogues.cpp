/*
 * Turns the host's map ids, car slots, weather codes and tyre codes into display text from
 * constant tables. Map ids have gaps and are searched for; the other codes index their tables once
 * checked. An unknown stage or car gives null, which the menu relies on to skip ids and to refuse
 * a start, while weather and tyre fall back to a default text.
 */
#include "plugin/catalogues.h"

namespace {

struct Stage {
    int32_t mapId;
    const char* name;
};

// The host's map ids with a stage; the tens digit is the rally.
const Stage Stages[] = {
    {10, "Kaihuavaara"},
    {11, "Mustaselka"},
    {12, "Sikakama"},
    {13, "Autiovaara"},
    {14, "Kaihuavaara II"},
    {15, "Mustaselka II"},
    {20, "Harwood Forest"},
    {21, "Falstone"},
    {22, "Chirdonhead"},
    {23, "Shepherds Shield"},
    {24, "Harwood Forest II"},
    {25, "Chirdonhead II"},
    {31, "NewBobs"},
    {32, "Greenhills"},
    {33, "Mineshaft"},
    {34, "East-West"},
    {35, "NewBobs II"},
    {36, "East-West II"},
    {41, "Cote D'Arbroz"},
    {42, "Joux Verte"},
    {43, "Bisanne"},
    {44, "Joux Plane"},
    {45, "Joux Verte II"},
    {46, "Cote D'Arbroz II"},
    {51, "Noiker"},
    {52, "Sipirkakim"},
    {53, "Pirka Menoko"},
    {54, "Tanner"},
    {55, "Noiker II"},
    {56, "Tanner II"},
    {61, "Fraizer Wells"},
    {62, "Prospect Ridge"},
    {63, "Diamond Creek"},
    {64, "Hualapai Nation"},
    {65, "Prospect Ridge II"},
    {66, "Diamond Creek II"},
    {71, "Rally School Stage"},
};

// Indexed by the host's car slot.
const char* const Cars[] = {
    "Citroen Xsara",              // 0
    "Hyundai Accent",             // 1
    "MG ZR Super 1600",           // 2
    "Mitsubishi Lancer Evo VII",  // 3
    "Peugeot 206",                // 4
    "Subaru Impreza 2003",        // 5
    "Toyota Corolla",             // 6
    "Subaru Impreza 2000",        // 7
};

// The size comes from the header: an extra text does not compile, but a missing one leaves a null
// entry.
const char* const Weathers[WeatherCount] = {
    "Good Weather",    // 0
    "Random Weather",  // 1
    "Bad Weather",     // 2
};

const char* const Tyres[TyreCount] = {
    "Tarmac Dry",           // 0
    "Tarmac Intermediate",  // 1
    "Tarmac Wet",           // 2
    "Gravel Dry",           // 3
    "Gravel Intermediate",  // 4
    "Gravel Wet",           // 5
    "Snow",                 // 6
};

// Follows the table, so the last slot is 7; the menu's search also tries 8, gets null and wraps to
// 0.
constexpr int32_t CarCount = sizeof Cars / sizeof Cars[0];

}  // namespace

const char* StageName(int32_t mapId) {
    for (const Stage& stage : Stages)
        if (stage.mapId == mapId) return stage.name;
    // Gaps end here: stepping right from 25, the menu passes 26 to 30 and stops at 31.
    return nullptr;
}

const char* CarName(int32_t carSlot) {
    if (carSlot < 0 || carSlot >= CarCount) return nullptr;
    return Cars[carSlot];
}

const char* WeatherName(int32_t weather) {
    // A text added to the table stays unreachable until its code is let through here.
    if (weather != 1 && weather != 2) return Weathers[0];
    return Weathers[weather];
}

const char* TyreName(int32_t tyre) {
    // The fallback goes by position, so reordering the table changes it.
    if (tyre < 0 || tyre >= TyreCount) return Tyres[3];
    return Tyres[tyre];
}
