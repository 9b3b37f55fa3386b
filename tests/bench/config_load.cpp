// Loading the configuration file: the default file, and files of 1,000 to
// 100,000 lines to show that a load costs time in proportion to the lines
// (both passes, the counting and the reading, walk the file once).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "config/config_file.h"
#include "config/line_store.h"
#include "config/line_writer.h"
#include "config/param_table.h"
#include "support/system_double.h"
#include "support/file_bytes.h"

namespace {

struct Files {
    std::string directory;
    std::string defaultFile;

    Files() {
        system_double::recordBoxes = false;
        std::string pattern = (std::filesystem::temp_directory_path() / "morvel-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) abort();
        directory = pattern;
        defaultFile = directory + "/default.cfg";
        std::ofstream(defaultFile, std::ios::binary) << ReadFileBytes(MORVEL_TEST_DATA "/config/default_768.cfg");
    }
    ~Files() { std::filesystem::remove_all(directory); }

    // The default file's lines over and over, cut at the given count: every
    // kind of line, most of them parameters that match and apply.
    std::string WithLines(int64_t count) {
        std::string path = directory + "/lines_" + std::to_string(count) + ".cfg";
        if (std::filesystem::exists(path)) return path;
        std::string lines = ReadFileBytes(defaultFile);
        std::ofstream out(path, std::ios::binary);
        int64_t written = 0;
        while (written < count) {
            std::istringstream in(lines);
            for (std::string line; written < count && std::getline(in, line); ++written) out << line << '\n';
        }
        return path;
    }
};

Files& TheFiles() {
    static Files files;
    return files;
}

void LoadDefaultFile(benchmark::State& state) {
    const std::string path = TheFiles().defaultFile;
    ApplyDefaults(ParamTable);
    for (auto _ : state) benchmark::DoNotOptimize(LoadConfigFile(path.c_str(), ParamTable));
    FreeLineStore(lineStore);
}
BENCHMARK(LoadDefaultFile)->Unit(benchmark::kMicrosecond);

void LoadLines(benchmark::State& state) {
    const std::string path = TheFiles().WithLines(state.range(0));
    ApplyDefaults(ParamTable);
    for (auto _ : state) {
        if (LoadConfigFile(path.c_str(), ParamTable) != ConfigResult::Ok) state.SkipWithError("load failed");
    }
    FreeLineStore(lineStore);
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(LoadLines)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
