#pragma once
// The host's menu as the plugin's pages use it: the host's palette and text
// styles, and where each page puts its parts, in the host's menu units.
#include <cstdint>

#include "plugin/host_interfaces.h"

// Codes of the host's SetMenuColour.
constexpr int32_t DividerColour = 1;
constexpr int32_t PictureColour = 2;
constexpr int32_t ItemColour = 3;
constexpr int32_t TitleColour = 4;

// Codes of the host's SetTextStyle.
constexpr int32_t BodyStyle = 0;
constexpr int32_t TitleStyle = 1;

// A rectangle as the host's box operations take it.
struct MenuBox {
    float x;
    float y;
    float width;
    float height;
};

inline void SetPageArea(HostGame* host, const MenuBox& box) { host->SetPageArea(box.x, box.y, box.width, box.height); }
inline void FillBox(HostGame* host, const MenuBox& box) { host->FillBox(box.x, box.y, box.width, box.height); }

// The notice the host shows when a stage starts.
constexpr float NoticeX = 10.0f;
constexpr float NoticeY = 50.0f;
constexpr float NoticeWidth = 150.0f;

// Every page's title stands on this line.
constexpr float TitleY = 49.0f;

// --- The plugin's menu page --------------------------------------------------

// The labels, the values beside them, and one item's line and selection bar.
constexpr float LabelX = 73.0f;
constexpr float ValueX = 270.0f;
constexpr float FirstItemY = 70.0f;
constexpr float FirstBarY = 68.0f;
constexpr float ItemHeight = 21.0f;
constexpr float BarX = 0.0f;

// The Start Stage face: the host's own page beside it, and its bar.
constexpr MenuBox StartStageArea = {325.0f, 0.0f, 264.0f, 500.0f};
constexpr float StartStageBarWidth = 280.0f;

// The Settings face takes the whole page, with two dividers and the host's
// picture at the right.
constexpr MenuBox SettingsArea = {0.0f, 0.0f, 0.0f, 0.0f};
constexpr float SettingsBarWidth = 250.0f;
constexpr MenuBox LeftDivider = {250.0f, TitleY, 3.0f, 250.0f};
constexpr MenuBox RightDivider = {430.0f, TitleY, 3.0f, 250.0f};
constexpr int32_t SettingsPicture = 1233;  // the host's element id
constexpr float PictureX = 440.0f;
constexpr float PictureY = TitleY;

// --- The results page --------------------------------------------------------

// The title, the heading on its grey band, and the DNF line or two columns of
// three rows: the cumulative times at the left, the sectors at the right.
constexpr float ResultsX = 130.0f;
constexpr MenuBox HeadingBand = {120.0f, 98.0f, 330.0f, 20.0f};
constexpr float HeadingY = 100.0f;
constexpr float FirstRowY = 125.0f;
constexpr float RowHeight = 25.0f;
constexpr float TimesLabelX = ResultsX;
constexpr float TimesX = 200.0f;
constexpr float SectorsLabelX = 330.0f;
constexpr float SectorsX = 380.0f;
