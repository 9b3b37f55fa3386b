#pragma once
// The host's menu as the plugin's pages use it: the host's palette and text
// styles, and where each page puts its parts, in the host's menu units.
#include <cstdint>

#include "plugin/host_interfaces.h"

// Codes of the host's SetMenuColour.
constexpr int32_t kDividerColour = 1;
constexpr int32_t kPictureColour = 2;
constexpr int32_t kItemColour = 3;
constexpr int32_t kTitleColour = 4;

// Codes of the host's SetTextStyle.
constexpr int32_t kBodyStyle = 0;
constexpr int32_t kTitleStyle = 1;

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
constexpr float kNoticeX = 10.0f;
constexpr float kNoticeY = 50.0f;
constexpr float kNoticeWidth = 150.0f;

// Every page's title stands on this line.
constexpr float kTitleY = 49.0f;

// --- The plugin's menu page --------------------------------------------------

// The labels, the values beside them, and one item's line and selection bar.
constexpr float kLabelX = 73.0f;
constexpr float kValueX = 270.0f;
constexpr float kFirstItemY = 70.0f;
constexpr float kFirstBarY = 68.0f;
constexpr float kItemHeight = 21.0f;
constexpr float kBarX = 0.0f;

// The Start Stage face: the host's own page beside it, and its bar.
constexpr MenuBox kStartStageArea = {325.0f, 0.0f, 264.0f, 500.0f};
constexpr float kStartStageBarWidth = 280.0f;

// The Settings face takes the whole page, with two dividers and the host's
// picture at the right.
constexpr MenuBox kSettingsArea = {0.0f, 0.0f, 0.0f, 0.0f};
constexpr float kSettingsBarWidth = 250.0f;
constexpr MenuBox kLeftDivider = {250.0f, kTitleY, 3.0f, 250.0f};
constexpr MenuBox kRightDivider = {430.0f, kTitleY, 3.0f, 250.0f};
constexpr int32_t kSettingsPicture = 1233;  // the host's element id
constexpr float kPictureX = 440.0f;
constexpr float kPictureY = kTitleY;

// --- The results page --------------------------------------------------------

// The title, the heading on its grey band, and the DNF line or two columns of
// three rows: the cumulative times at the left, the sectors at the right.
constexpr float kResultsX = 130.0f;
constexpr MenuBox kHeadingBand = {120.0f, 98.0f, 330.0f, 20.0f};
constexpr float kHeadingY = 100.0f;
constexpr float kFirstRowY = 125.0f;
constexpr float kRowHeight = 25.0f;
constexpr float kTimesLabelX = kResultsX;
constexpr float kTimesX = 200.0f;
constexpr float kSectorsLabelX = 330.0f;
constexpr float kSectorsX = 380.0f;
