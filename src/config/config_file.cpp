#include "config/config_file.h"

#include <cstdio>

#include "config/config_results.h"
#include "config/line_reader.h"
#include "config/line_store.h"
#include "config/line_writer.h"
#include "config/menu_settings.h"
#include "config/param_table.h"
#include "config/settings.h"
#include "platform/log.h"
#include "platform/result.h"
#include "platform/system.h"

namespace {

constexpr int32_t DefaultScreenHeight = 768;
constexpr size_t PathSize = 1024;

// The heights screens have: from the 480 lines of the smallest mode a
// Direct3D 9 game offers (640 x 480) to the 4320 lines of the tallest screens
// made (7680 x 4320). Outside them YRes is no height but a slip: 0 for a
// value that is no number, a negative one, a digit too many. It would make
// the panel's scale zero, negative, or larger than any screen can draw, and
// a new settings file would keep that scale for good.
constexpr int32_t LowestScreenHeight = 480;
constexpr int32_t HighestScreenHeight = 4320;

// The host keeps its screen height in Tarnwick.ini beside its executable,
// which is the process's current directory.
int32_t HostScreenHeight() {
    char directory[386];  // at most 385 characters, as the host's own path buffer allows
    if (CurrentDirectory(directory, sizeof directory) == 0) return DefaultScreenHeight;
    char path[sizeof directory + 16];
    std::snprintf(path, sizeof path, "%s\\%s", directory, "Tarnwick.ini");
    const int32_t yRes = ProfileInt("Settings", "YRes", DefaultScreenHeight, path);

    // A height no screen has counts as missing.
    if (yRes < LowestScreenHeight || yRes > HighestScreenHeight) {
        LogLine("YRes %d in Tarnwick.ini is no screen height (%d to %d): the panel is laid out for %d lines.", yRes,
                LowestScreenHeight, HighestScreenHeight, DefaultScreenHeight);
        return DefaultScreenHeight;
    }
    return yRes;
}

// The screen height that the derived scale and height were last derived
// from; 0 until the start-up has derived them.
int32_t derivedFromHeight = 0;

// The panel's scale and vertical position for a host screen of yRes pixels.
// 0.0013020834f is the float nearest 1/768: the panel is laid out for a
// 768-line screen, where it stands 188 pixels above the bottom. The height
// takes the product unrounded, so it is rounded to float once.
float DerivedScale(int32_t yRes) { return static_cast<float>(yRes) * 0.0013020834f; }

float DerivedLayoutY(int32_t yRes) {
    double product = static_cast<double>(yRes) * static_cast<double>(0.0013020834f);
    return static_cast<float>(yRes - product * 188.0);
}

void ApplyScreenHeight(int32_t yRes) {
    settings.MorvelScale = DerivedScale(yRes);
    settings.MorvelLayoutY = DerivedLayoutY(yRes);
    derivedFromHeight = yRes;
}

// Whether the file read last has a line for the setting; a file created
// from the template has one for each.
bool FileSets(const void* setting) {
    if (lineStore.rows == nullptr) return false;
    if (lineStore.capacity == 0) return true;
    for (int32_t i = 0; i + 1 < lineStore.capacity; ++i)
        if (lineStore.rows[i].setting == setting) return true;
    return false;
}

// Moves one derived setting to the new height, unless the file or the menu
// set it. Returns true when it changed.
bool FollowHeight(float& setting, float (*derive)(int32_t), int32_t from, int32_t to) {
    if (FileSets(&setting) || setting != derive(from)) return false;
    const float followed = derive(to);
    const bool changed = followed != setting;
    setting = followed;
    // Still what a start-up on this screen gives: a save leaves it out of the
    // file, so that it goes on following the screen.
    KeepStartUpValueOf(&setting);
    return changed;
}

}  // namespace

ConfigResult OpenConfigFile(ConfigAccess access, const char* path, ParamEntry* rows) {
    if (path == nullptr || path[0] == '\0' || rows == nullptr) return ConfigResult::NoArgument;
    FILE* file = std::fopen(path, access == ConfigAccess::Read ? "rb" : "wt");
    if (file == nullptr) return ConfigResult::OpenFailed;
    const ConfigResult result =
        access == ConfigAccess::Read ? ReadConfigLines(file, rows) : WriteConfigLines(file, rows);
    if (std::fclose(file) != 0) return ConfigResult::CloseFailed;
    return result;
}

ConfigResult SaveConfigFile(const char* path, ParamEntry* table) {
    if (path == nullptr || path[0] == '\0') return ConfigResult::NoArgument;
    // The file's own lines, with a line added for each setting of the menu
    // that the file lacks, or the whole template after it was created.
    const ConfigResult added = AddMissingMenuSettings(lineStore, table);
    if (Failed(added)) return added;
    ParamEntry* rows = lineStore.rows != nullptr ? lineStore.rows : table;
    if (rows == nullptr) return ConfigResult::NoArgument;

    // A read-only file is the player's wish that it stay as it is; replacing
    // it through a temporary file would overrule that.
    if (IsReadOnlyFile(path)) return ConfigResult::ReadOnly;

    // Written beside the file, then put in its place in one step.
    char temporary[PathSize];
    int length = std::snprintf(temporary, sizeof temporary, "%s.tmp", path);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof temporary) return ConfigResult::PathTooLong;
    ConfigResult result = OpenConfigFile(ConfigAccess::Write, temporary, rows);
    if (!Failed(result) && !ReplaceFileWith(temporary, path)) result = ConfigResult::ReplaceFailed;
    if (Failed(result)) std::remove(temporary);
    return result;
}

ConfigResult LoadConfigFile(const char* path, ParamEntry* table) {
    if (path == nullptr || path[0] == '\0' || table == nullptr) return ConfigResult::NoArgument;
    // A fresh store sized for the file as it is now: a file that grew or
    // was rearranged since start-up cannot overrun the store, and no line is
    // parsed into a table row.
    LineStore fresh;
    const ConfigResult made = MakeLineStoreForFile(path, &fresh, ReadErrors::Shown);
    if (Failed(made)) return made;
    LineStore previous = lineStore;
    lineStore = fresh;

    // The reading pass.
    const ConfigResult read = OpenConfigFile(ConfigAccess::Read, path, table);
    if (Failed(read)) {
        FreeLineStore(lineStore);
        lineStore = previous;
        return read;
    }
    FreeLineStore(previous);
    return ConfigResult::Ok;
}

bool FollowScreenHeight(int32_t height) {
    if (derivedFromHeight == 0 || height == derivedFromHeight) return false;
    // A back buffer of a height no screen has (a window dragged to a sliver)
    // moves nothing, as such a YRes would not.
    if (height < LowestScreenHeight || height > HighestScreenHeight) return false;
    const int32_t from = derivedFromHeight;
    derivedFromHeight = height;
    const bool scale = FollowHeight(settings.MorvelScale, DerivedScale, from, height);
    const bool layoutY = FollowHeight(settings.MorvelLayoutY, DerivedLayoutY, from, height);
    return scale || layoutY;
}

ConfigResult LoadOrCreateConfig() {
    // Every setting at its default. The table's own value texts are the
    // product's and are all accepted (the tests apply them); a rejected one
    // would already have shown its message, and the start-up goes on as it
    // always has, so the result is not acted on here.
    static_cast<void>(ApplyDefaults(ParamTable));

    // Scale and height from the host's screen, before the file is read, so
    // that a file that sets them wins.
    ApplyScreenHeight(HostScreenHeight());
    // What the menu's settings are when the file does not set them: a save
    // adds a line only for one the player changed since.
    KeepStartUpMenuSettings();

    // The counting pass. No file: the table is the store, and is written as
    // the template.
    // A file that exists but cannot be counted is read again below, and
    // fails there with its own message.
    const ConfigResult prepared = PrepareLineStore(ConfigPath, ParamTable);
    if (prepared == ConfigResult::FileMissing)
        return Failed(SaveConfigFile(ConfigPath, ParamTable)) ? ConfigResult::CreateFailed : ConfigResult::Ok;

    // The file, read into the settings.
    return Failed(LoadConfigFile(ConfigPath, ParamTable)) ? ConfigResult::LoadFailed : ConfigResult::Ok;
}
