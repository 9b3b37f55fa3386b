/*
 * Turns a stage's numeric id into a printable title by scanning a constant table, with a generic
 * title for ids that have no row.
 */
#include "stage_titles.h"

namespace {

struct StageTitleRow {
    int32_t mapId;
    const char* title;
};

// The ids have gaps (15 is followed by 20, 25 by 31), so an id can't serve as an index into the
// array. Row order is free as long as ids stay unique; with a duplicate, the earlier row wins.
const StageTitleRow StageTitles[] = {
    {10, "Kaihuavaara"},       {11, "Mustaselka"},        {12, "Sikakama"},         {13, "Autiovaara"},
    {14, "Kaihuavaara II"},    {15, "Mustaselka II"},     {20, "Harwood Forest"},   {21, "Falstone"},
    {22, "Chirdonhead"},       {23, "Shepherds Shield"},  {24, "Harwood Forest II"}, {25, "Chirdonhead II"},
    {31, "NewBobs"},           {32, "Greenhills"},        {33, "Mineshaft"},        {34, "East-West"},
    {35, "NewBobs II"},        {36, "East-West II"},      {41, "Cote D'Arbroz"},    {42, "Joux Verte"},
    {43, "Bisanne"},           {44, "Joux Plane"},        {45, "Joux Verte II"},    {46, "Cote D'Arbroz II"},
    {51, "Noiker"},            {52, "Sipirkakim"},        {53, "Pirka Menoko"},     {54, "Tanner"},
    {55, "Noiker II"},         {56, "Tanner II"},         {61, "Fraizer Wells"},    {62, "Prospect Ridge"},
    {63, "Diamond Creek"},     {64, "Hualapai Nation"},   {65, "Prospect Ridge II"}, {66, "Diamond Creek II"},
    {71, "Rally School Stage"},
};

}  // namespace

// The result is never null and points to a string literal, so callers may keep it but must not
// free or modify it.
const char* StageTitle(int32_t mapId) {
    for (const StageTitleRow& row : StageTitles) {
        if (row.mapId == mapId) return row.title;
    }
    // Reached by ids in the gaps, such as 16, and by zero or negative ones.
    return "Special Stage";
}
