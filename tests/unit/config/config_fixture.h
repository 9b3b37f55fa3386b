#pragma once
// A fresh configuration for every test: the parameter table as built, every
// setting at its default, no line store, no section, no message boxes, and a
// working directory of its own with an empty Plugins folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/param_entry.h"
#include "support/system_double.h"
#include "support/file_bytes.h"

class ConfigTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string directory_;
    std::string previousDirectory_;
};

// The table row of a parameter; fails the test when there is none.
ParamEntry& Row(const char* section, const char* key);

bool FileExists(const std::string& path);
std::string Golden(const char* name);

// The boxes shown so far, each titled "Error" unless said otherwise.
std::vector<ShownBox> Errors(const std::vector<std::string>& texts);

// The configuration file's path as the plugin names it.
extern const std::string kCfg;
