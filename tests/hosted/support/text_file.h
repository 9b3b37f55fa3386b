#pragma once
// A file's whole text, as the plugin wrote it (its log, its settings file).
#include <string>

// The bytes of the file, or "" when it cannot be read.
std::string ReadText(const std::string& path);
