#pragma once
// The settings file saved by another program while the game runs (a text
// editor, the settings editor in the browser): the plugin loads it the next
// time the game shows the plugin's menu page, as "Load Settings" does.
//
// The file is looked at only from the menu page, which the host draws while
// its menus show: never on a frame of a race or a replay, and at most once a
// second. What the plugin saves itself is known as its own and not loaded
// again.
#include <cstdint>

// At start-up, once the file was read or created: this is the version the
// settings hold.
void WatchSettingsFile();
// After a save of the plugin's own: the file it wrote is the settings'.
void NoteOwnSave();
// On a frame of the menu page: true when the file has changed since the
// settings last matched it, and should be loaded now. Looks at the file's
// time at most once a second, and not while a race or a replay runs.
bool SettingsFileChanged();
// Back to the state at load: nothing watched.
void ResetSettingsWatch();
