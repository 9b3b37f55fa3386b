#pragma once
#include <string>

// Makes every folder on the way to the file at path that is not there yet,
// as "mkdir -p" would for its folder. Returns false when one cannot be made.
bool MakeFoldersFor(const std::string& path);
