#pragma once
// What the editor's form shows for each setting beyond its value: the
// section it stands in, its kind, the values the reader accepts, the
// template's own comment as help, and the unit the plugin really reads it in.
#include <string>

// The settings grouped by section in the template's order, as JSON:
// [{"section", "settings": [{"name", "key", "kind", "value", "default",
// "help", "unit", "range"}]}].
std::string SettingGuideJson();
