// CellOrigin, which the settings editor finds the cell under the pointer by,
// gives the place the layout gives a gauge on that cell: the two stay
// together whatever the grid, the scale or the cell.
#include <vector>

#include "unit/panel/panel_fixture.h"

namespace {

struct Grid {
    const char* what;
    float scale;
    float layoutX;
    float layoutY;
    int32_t perColumn;
    std::vector<int32_t> positions;  // from ShiftUpLight on; the rest keep theirs
};

TEST_F(PanelTest, CellOriginIsWhereTheLayoutPutsAGauge) {
    const Grid grids[] = {
        {"the defaults", 1.0f, 30.0f, 110.0f, 8, {}},
        {"a 1080-line screen", 1.40625f, 30.0f, 815.625f, 8, {}},
        {"three per column, cells far out", 1.3333334f, 12.5f, 7.25f, 3, {20, 7, 31, 2}},
        {"hidden gauges", 1.0f, 30.0f, 110.0f, 8, {-1, -7, -9, 3}},
        {"no gauges per column", 2.5f, -40.0f, 300.0f, 0, {0, 1, 5, -3}},
    };
    int32_t* const cells[] = {&settings.Position.ShiftUpLight, &settings.Gear, &settings.LockSlip,
                              &settings.BoostPressure};
    for (const Grid& grid : grids) {
        SCOPED_TRACE(grid.what);
        UseDefaultSettings();
        settings.MorvelScale = grid.scale;
        settings.MorvelLayoutX = grid.layoutX;
        settings.MorvelLayoutY = grid.layoutY;
        settings.GaugesPerColumn = grid.perColumn;
        for (size_t i = 0; i < grid.positions.size(); ++i) *cells[i] = grid.positions[i];
        ResetPanelState();
        graphics_double::Reset();
        ASSERT_EQ(InitProc(kDevice), 0);
        for (const GaugeSlot& slot : GaugeSlots) {
            const Point2 origin = CellOrigin(slot.position);
            EXPECT_EQ(origin.x, slot.back.from.x) << "cell " << slot.position;
            EXPECT_EQ(origin.y, slot.back.from.y) << "cell " << slot.position;
        }
    }
}

}  // namespace
