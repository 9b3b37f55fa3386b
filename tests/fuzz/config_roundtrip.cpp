// Fuzzes the configuration reader and writer together: any file, loaded and
// saved again, must come back with every line in its place, every line that
// matched no parameter byte for byte, and every matched line with its indent,
// name, delimiter and comment unchanged around the writer's value. ASan and
// UBSan watch every field and buffer on the way.
//
// The test run gives it 20 seconds. A longer run from the build tree:
//   build/fuzz/config_roundtrip -max_total_time=3600 build/fuzz-corpus/config_roundtrip \
//       tests/fuzz/seeds/config_roundtrip
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/reader_state.h"
#include "config/config_file.h"
#include "config/line_reader.h"
#include "config/line_store.h"
#include "config/line_writer.h"
#include "config/param_table.h"
#include "support/system_double.h"
#include "support/file_bytes.h"

namespace {

std::string directory;
std::string inputPath;
std::string outputPath;
std::vector<ParamEntry> pristineTable;

bool SetUpOnce() {
    system_double::Reset();
    system_double::recordBoxes = false;  // a box per bad line adds up over millions of runs
    std::string pattern = (std::filesystem::temp_directory_path() / "morvel-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) abort();
    directory = pattern;
    inputPath = directory + "/input.cfg";
    outputPath = directory + "/output.cfg";
    pristineTable.assign(ParamTable, ParamTable + ParamTableRows);
    std::atexit([] { std::filesystem::remove_all(directory); });
    return true;
}

void Fail(const char* what, size_t line) {
    std::fprintf(stderr, "config round trip: %s at line %zu\n", what, line);
    abort();
}

// The file's lines as the reader sees them: split at line feeds, a carriage
// return just before a feed dropped, and a last line without a feed counted
// when it holds any byte. Every other byte, NUL and Ctrl-Z included, belongs
// to its line. With crLf false a carriage return is kept, as for the lines
// that this build's writer wrote.
std::vector<std::string> LinesOf(const std::string& bytes, bool crLf = true) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t feed = bytes.find('\n', start);
        size_t end = feed == std::string::npos ? bytes.size() : feed;
        std::string line = bytes.substr(start, end - start);
        if (crLf && feed != std::string::npos && !line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Where the comment begins, found here without the reader's help: at the
// first ';' with the blanks before it, else at the trailing blanks.
size_t CommentStart(const std::string& line) {
    size_t start = line.find(';');
    if (start == std::string::npos) start = line.size();
    while (start > 0 && IsBlank(line[start - 1])) --start;
    return start;
}

// The end of the delimiter: the first '=' and the blanks after it.
size_t ValueStart(const std::string& line) {
    size_t at = line.find('=') + 1;
    while (at < line.size() && IsBlank(line[at])) ++at;
    return at;
}

bool IsMatched(const ParamEntry& row) {
    return row.kind != ParamKind::COMMENT && row.kind != ParamKind::SECTION && row.kind != ParamKind::END;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = SetUpOnce();
    (void)ready;

    // A fresh start for every input: the table as built, the defaults, no
    // store, no section.
    FreeLineStore(lineStore);
    std::memcpy(ParamTable, pristineTable.data(), ParamTableRows * sizeof(ParamEntry));
    ResetReaderState();
    ApplyDefaults(ParamTable);

    std::string input(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(inputPath, std::ios::binary | std::ios::trunc);
        out << input;
    }
    if (LoadConfigFile(inputPath.c_str(), ParamTable) != ConfigResult::Ok) Fail("load failed", 0);
    // The store as the writer gives it back; the lines a menu save adds are
    // the start-up target's concern.
    if (OpenConfigFile(ConfigAccess::Write, outputPath.c_str(), lineStore.rows) != ConfigResult::Ok)
        Fail("save failed", 0);

    std::vector<std::string> before = LinesOf(input);
    std::string saved = ReadFileBytes(outputPath);
    if (!saved.empty() && saved.back() != '\n') Fail("last line without line feed", 0);
    // Written here without text mode, so each line ends in a bare line feed.
    std::vector<std::string> after = LinesOf(saved, false);
    if (after.size() != before.size()) Fail("line count changed", after.size());

    for (size_t i = 0; i < before.size(); ++i) {
        const ParamEntry& row = lineStore.rows[i];
        const std::string& was = before[i];
        const std::string& is = after[i];
        if (row.wholeLine != nullptr && row.setting != nullptr && row.valueStart >= 0 && row.valueLength > 0) {
            // Kept whole but bound: every byte but the value's stays.
            size_t start = static_cast<size_t>(row.valueStart);
            std::string prefix = was.substr(0, start);
            std::string suffix = was.substr(start + row.valueLength);
            if (is.size() < prefix.size() + suffix.size() || is.compare(0, prefix.size(), prefix) != 0 ||
                is.compare(is.size() - suffix.size(), suffix.size(), suffix) != 0)
                Fail("whole line changed outside its value", i);
            continue;
        }
        if (!IsMatched(row) || row.wholeLine != nullptr) {
            if (is != was) Fail("unmatched line changed", i);
            continue;
        }
        // Matched: only the value may differ, and an empty value stays empty.
        std::string content = was.substr(0, CommentStart(was));
        if (content.find('=') == std::string::npos) Fail("matched line without '='", i);
        std::string prefix = content.substr(0, ValueStart(content));
        std::string suffix = was.substr(content.size());
        if (is.size() < prefix.size() + suffix.size()) Fail("matched line lost text", i);
        if (is.compare(0, prefix.size(), prefix) != 0) Fail("name or delimiter changed", i);
        if (is.compare(is.size() - suffix.size(), suffix.size(), suffix) != 0) Fail("comment changed", i);
        std::string value = is.substr(prefix.size(), is.size() - prefix.size() - suffix.size());
        if ((prefix.size() == content.size()) != value.empty()) Fail("empty value not kept empty", i);
        if (value.find(';') != std::string::npos) Fail("value holds a ';'", i);
    }
    return 0;
}
