// The parameter table binds every setting, each once.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config/param_table.h"
#include "config/settings.h"

namespace {

size_t BoundSize(ParamKind kind) {
    return kind == ParamKind::STRING ? static_cast<size_t>(StringSettingSize) : sizeof(int32_t);
}

// A setting without a row keeps zero for good: no file can set it and no save
// writes it. A setting bound twice is written twice.
TEST(ParamTable, EverySettingHasExactlyOneRow) {
    const auto* first = reinterpret_cast<const uint8_t*>(&settings);
    std::vector<std::string> boundBy(sizeof(Settings));
    int rows = 0;
    for (const ParamEntry* row = ParamTable; row->kind != ParamKind::END; ++row, ++rows) {
        ASSERT_LT(rows, ParamTableRows) << "the table ends with its END row";
        if (row->setting == nullptr) continue;
        const auto* bound = static_cast<const uint8_t*>(row->setting);
        const std::string name = std::string(row->section) + "." + row->name;
        ASSERT_GE(bound, first) << name;
        ASSERT_LE(bound + BoundSize(row->kind), first + sizeof(Settings)) << name;
        const size_t offset = static_cast<size_t>(bound - first);
        for (size_t i = offset; i < offset + BoundSize(row->kind); ++i) {
            EXPECT_EQ(boundBy[i], "") << name << " and " << boundBy[i] << " share a setting";
            boundBy[i] = name;
        }
    }
    EXPECT_EQ(rows + 1, ParamTableRows) << "the END row is the table's last";
    for (size_t i = 0; i < sizeof(Settings); i += sizeof(int32_t))
        EXPECT_NE(boundBy[i], "") << "no row binds the setting at byte " << i << " of Settings";
}

}  // namespace
