/*
 * Runs each test in a temporary directory with the shared table, line store and reader state
 * reset. SetUp restores the table before it applies the defaults from it; TearDown frees the store
 * and deletes the directory. The helpers find table rows and build expected files and boxes.
 */
#include "config_fixture.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "config/reader_state.h"
#include "config/line_reader.h"
#include "config/line_store.h"
#include "config/line_writer.h"
#include "config/param_table.h"

namespace {
// The table as built, before any test changed a value text.
const std::vector<ParamEntry> kPristineTable(ParamTable, ParamTable + ParamTableRows);
}  // namespace

const std::string kCfg = "./Plugins/MorvelPlugin.cfg";

void ConfigTest::SetUp() {
    system_double::Reset();
    FreeLineStore(lineStore);
    std::memcpy(ParamTable, kPristineTable.data(), ParamTableRows * sizeof(ParamEntry));
    ResetReaderState();
    ASSERT_EQ(ApplyDefaults(ParamTable), 0);

    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    previousDirectory_ = previous;
    std::string pattern = (std::filesystem::temp_directory_path() / "morvel-config-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so pattern then names the new directory.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    ASSERT_EQ(chdir(directory_.c_str()), 0);
    std::filesystem::create_directory("Plugins");
}

void ConfigTest::TearDown() {
    FreeLineStore(lineStore);
    // Empty when SetUp stopped at an assertion before noting the directory.
    if (!previousDirectory_.empty()) {
        // Leaving comes before deleting: in a removed directory the next SetUp's getcwd would
        // fail.
        EXPECT_EQ(chdir(previousDirectory_.c_str()), 0);
    }
    if (!directory_.empty()) std::filesystem::remove_all(directory_);
}

ParamEntry& Row(const char* section, const char* key) {
    for (ParamEntry* row = ParamTable; row < ParamTable + ParamTableRows; ++row) {
        std::string name = row->name;
        // Table names are padded: "MaxSpeed   " becomes "MaxSpeed". For an all-blank name npos + 1
        // wraps to 0 and everything is erased.
        name.erase(name.find_last_not_of(' ') + 1);
        if (row->kind != ParamKind::COMMENT && row->section == std::string(section) && name == key) return *row;
    }
    ADD_FAILURE() << "no row [" << section << "] " << key;
    // A reference must name some row, so the failed lookup yields the table's last.
    return ParamTable[ParamTableRows - 1];
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

std::string Golden(const char* name) {
    std::string path = std::string(MORVEL_TEST_DATA) + "/config/" + name;
    EXPECT_TRUE(FileExists(path)) << path;
    return ReadFileBytes(path);
}

std::vector<ShownBox> Errors(const std::vector<std::string>& texts) {
    std::vector<ShownBox> boxes;
    for (const std::string& text : texts) boxes.push_back({text, "Error"});
    return boxes;
}
