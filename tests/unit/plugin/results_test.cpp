// The host's stage events and the plugin's results page.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "plugin/results.h"
#include "unit/plugin/plugin_fixture.h"

namespace {

using Calls = std::vector<std::string>;

// Every expected list on this page starts with these calls, whether the stage was finished or not,
// so each test adds only the lines below the title bar. The order counts, because whole call lists
// are compared: a colour or style set after the text it belongs to would fail.
const Calls kResultsTop = {
    "SetMenuColour(4)",
    "SetTextStyle(1)",
    "DrawTextAt(130, 49, \"Results\")",
    "SetColour(0.5, 0.5, 0.5, 1)",
    "FillBox(120, 98, 330, 20)",
    "SetTextStyle(0)",
    "SetMenuColour(3)",
};

// The first list is taken by value, so the shared constant is copied and stays as it was for the
// next test.
Calls Joined(Calls first, const Calls& rest) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

using ResultsPage = PluginTest;

TEST_F(ResultsPage, ShowsCheckpointFinishAndSectorTimes) {
    // The times are multiples of a quarter second, which a float holds exactly, so the hundredths
    // don't depend on rounding. Sector 1 is the first checkpoint time itself, sector 2 is 121.25 -
    // 60.5 = 60.75, drawn as 01:00:75, and sector 3 is 185 - 121.25 = 63.75, drawn as 01:03:75.
    plugin.OnStageResults(60.5f, 121.25f, 185.0f, "Harwood Forest");
    const Calls expected = Joined(kResultsTop, {
        "DrawTextAt(130, 100, \"Stage Result for Harwood Forest ( Subaru Impreza 2000 ).\")",
        "DrawTextAt(130, 125, \"CheckPoint1\")",
        "DrawTextAt(200, 125, \": 01:00:50\")",
        "DrawTextAt(130, 150, \"CheckPoint2\")",
        "DrawTextAt(200, 150, \": 02:01:25\")",
        "DrawTextAt(130, 175, \"Finish\")",
        "DrawTextAt(200, 175, \": 03:05:00\")",
        "DrawTextAt(330, 125, \"Sector1\")",
        "DrawTextAt(380, 125, \": 01:00:50\")",
        "DrawTextAt(330, 150, \"Sector2\")",
        "DrawTextAt(380, 150, \": 01:00:75\")",
        "DrawTextAt(330, 175, \"Sector3\")",
        "DrawTextAt(380, 175, \": 01:03:75\")",
    });
    EXPECT_EQ(DrawResults(), expected);
    EXPECT_EQ(DrawResults(), expected);  // drawing changes nothing
}

TEST_F(ResultsPage, UnfinishedStageShowsDnf) {
    // The title is empty both before any results and after a call with "", so one expected list
    // with two spaces after "for" serves both.
    const Calls dnf = Joined(kResultsTop, {
        "DrawTextAt(130, 100, \"Stage Result for  ( Subaru Impreza 2000 ).\")",
        "DrawTextAt(130, 125, \"DNF\")",
    });
    EXPECT_EQ(DrawResults(), dnf) << "before any results";
    // Only a finish time above zero counts as finished. The checkpoint times passed here are
    // valid, yet none of them is drawn.
    for (float finish : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()}) {
        plugin.OnStageResults(30.0f, 60.0f, finish, "");
        EXPECT_EQ(DrawResults(), dnf) << finish;
    }
}

TEST_F(ResultsPage, CheckpointTwoBeforeCheckpointOneGivesANegativeSector) {
    // Sector 2 is 60 - 70 = -10 seconds and keeps its sign instead of being held at zero. Sector 3
    // is 100 - 60 = 40 seconds.
    plugin.OnStageResults(70.0f, 60.0f, 100.0f, "Falstone");
    DrawResults();
    EXPECT_EQ(host.TextsAt(380, 150), Calls{": -00:10:00"});
    EXPECT_EQ(host.TextsAt(380, 175), Calls{": 00:40:00"});
}

TEST(FormatResultTime, WritesMinutesSecondsAndHundredths) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        float seconds;
        bool showPlus;
        const char* text;
    };
    // Minutes don't roll over into hours, and hundredths are cut, not rounded: 59.999 stays
    // 00:59:99. The flag adds a plus to a positive time only; a minus is written with or without
    // it.
    const Case cases[] = {
        {0.0f, false, "00:00:00"},
        {3600.0f, false, "60:00:00"},
        {59.999f, false, "00:59:99"},
        {6000.5f, false, "100:00:50"},
        {-1.5f, false, "-00:01:50"},
        {-1.5f, true, "-00:01:50"},
        {1.5f, true, "+00:01:50"},
        {0.009f, false, "00:00:00"},
        // Times beyond an int's range: the float's own digits, minutes held
        // at the largest int, and nothing at all for a time that is no number.
        {3.0e9f, false, "50000004:00:64"},
        {1.0e12f, false, "2147483647:24:32"},
        {nan, false, "00:00:00"},
        {-infinity, false, "-2147483647:00:00"},
    };
    for (const Case& c : cases) {
        // The longest text below, "-2147483647:00:00", needs 17 characters and a terminator, so
        // ResultTimeSize must be at least 18 or that row is cut short.
        char buffer[ResultTimeSize];
        EXPECT_STREQ(FormatResultTime(buffer, sizeof buffer, c.seconds, c.showPlus), c.text) << c.seconds;
    }
}

TEST(FormatResultTime, StaysInsideTheBuffer) {
    // The array is larger than the size passed in, so the bytes past that size act as guards. The
    // full text 03:05:00 doesn't fit in 6, which leaves five characters and the terminator.
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_STREQ(FormatResultTime(buffer, 6, 185.0f, false), "03:05");
    EXPECT_EQ(buffer[6], 'x');
}

using StageEvents = PluginTest;

TEST_F(StageEvents, StartShowsAWhiteNoticeAndReplacesOnlyTheTitle) {
    plugin.OnStageResults(60.5f, 121.25f, 185.0f, "Harwood Forest");
    host.calls.clear();

    // The last argument says whether the start failed. It changes the notice's wording, but not
    // its colour, place or duration arguments.
    plugin.OnStageStarted(5, "Falstone", false);
    EXPECT_EQ(host.calls, (Calls{"SetColour(1, 1, 1, 1)", "ShowNotice(\"Falstone started.\", 10, 50, 150)"}));
    host.calls.clear();

    plugin.OnStageStarted(5, "Bisanne", true);
    EXPECT_EQ(host.calls, (Calls{"SetColour(1, 1, 1, 1)", "ShowNotice(\"Bisanne failed to start.\", 10, 50, 150)"}));
    EXPECT_STREQ(plugin.resultTitle, "Bisanne");
    // Only results change the times, so until the next ones arrive the page shows the earlier
    // stage's times under the new title.
    EXPECT_EQ(plugin.finishTime, 185.0f);
    DrawResults();
    EXPECT_EQ(host.TextsAt(130, 100), Calls{"Stage Result for Bisanne ( Subaru Impreza 2000 )."});
    EXPECT_EQ(host.TextsAt(200, 175), Calls{": 03:05:00"});
}

TEST_F(StageEvents, LongOrMissingTitlesAreCutToTheirBuffers) {
    // At 200 characters the title overflows both the 31 characters kept of a title and the 127
    // kept of a notice.
    const std::string longTitle(200, 'T');
    plugin.OnStageStarted(0, longTitle.c_str(), true);
    EXPECT_EQ(std::string(plugin.resultTitle), longTitle.substr(0, 31));
    ASSERT_EQ(host.calls.size(), 2u);
    // The notice is made from the title as passed, not from the stored 31 characters. Here it is
    // 127 letters T, with the ending cut off altogether.
    const std::string notice = (longTitle + " failed to start.").substr(0, 127);
    EXPECT_EQ(host.calls[1], "ShowNotice(\"" + notice + "\", 10, 50, 150)");

    plugin.OnStageResults(1.0f, 2.0f, 3.0f, longTitle.c_str());
    EXPECT_EQ(std::string(plugin.resultTitle), longTitle.substr(0, 31));

    host.calls.clear();
    // A null title is treated as an empty one, and it also replaces the long title stored before.
    plugin.OnStageStarted(0, nullptr, false);
    EXPECT_EQ(host.calls[1], "ShowNotice(\" started.\", 10, 50, 150)");
    EXPECT_STREQ(plugin.resultTitle, "");
    plugin.OnStageResults(1.0f, 2.0f, 3.0f, nullptr);
    EXPECT_STREQ(plugin.resultTitle, "");
}

TEST_F(StageEvents, OtherNotificationsAskNothingOfTheHost) {
    plugin.OnHostNotice(7);
    plugin.OnHostReport(1, 2, 3);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_STREQ(plugin.PluginName(), "MorvelPlugin");
}

}  // namespace

namespace {

TEST(PluginObject, SlotZeroReturnsTheAddressAndFreesOnlyWhenAsked) {
    RecordingHost host;
    // This object lives on the stack, so it may only be given 0: a 1 would free memory that never
    // came from new.
    Plugin kept(&host);
    EXPECT_EQ(kept.DeletingDestructor(0), static_cast<void*>(&kept));
    EXPECT_EQ(kept.host, nullptr);  // forgotten, not released

    // The call with 1 frees the object, so no delete follows and only the pointer's value is
    // compared afterwards.
    Plugin* freed = new Plugin(&host);
    EXPECT_EQ(freed->DeletingDestructor(1), static_cast<void*>(freed));
    EXPECT_TRUE(host.calls.empty());
}

}  // namespace
