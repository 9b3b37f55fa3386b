#include "plugin/settings_watch.h"

#include "config/config_file.h"
#include "platform/system.h"
#include "telemetry/sampling.h"

namespace {

// One look at the file's time a second is cheap next to a frame, and soon
// enough for a player who saves in an editor and then looks at the game.
constexpr uint32_t LookIntervalMilliseconds = 1000;

struct SettingsWatch {
    bool watching;     // the start-up has read or made the file
    FileStamp known;   // the version the settings hold
    bool looked;       // a look was taken since the start
    uint32_t lastLook;  // its tick count
};

SettingsWatch watch = {};

bool SameStamp(const FileStamp& a, const FileStamp& b) {
    return a.found == b.found && a.writeTime == b.writeTime && a.size == b.size;
}

}  // namespace

void WatchSettingsFile() {
    watch = {};
    watch.watching = true;
    watch.known = ReadFileStamp(ConfigPath);
}

void NoteOwnSave() {
    if (watch.watching) watch.known = ReadFileStamp(ConfigPath);
}

bool SettingsFileChanged() {
    if (!watch.watching) return false;
    // The game state of the last frame: a menu page drawn over a race or a
    // replay (a pause) waits until it has ended.
    if (telemetry.gameState == GameRace || telemetry.gameState == GameReplay) return false;
    const uint32_t now = TickCount();
    if (watch.looked && now - watch.lastLook < LookIntervalMilliseconds) return false;
    watch.looked = true;
    watch.lastLook = now;

    const FileStamp stamp = ReadFileStamp(ConfigPath);
    if (SameStamp(stamp, watch.known)) return false;
    // Known from now on, loaded or not: a file that cannot be read is not
    // tried again every second, and one that is gone is loaded when it
    // comes back.
    watch.known = stamp;
    return stamp.found;
}

void ResetSettingsWatch() { watch = {}; }
