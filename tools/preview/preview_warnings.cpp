// preview_warnings CFG [TARNWICK.INI]: what the layout preview tells a modder
// beyond the picture. Every box the plugin shows at start-up for the file is
// printed with the line it comes from, then the warnings of the plugin's own
// code for what the plugin passes over in silence (src/editor): the file is
// loaded, laid out and drawn by the plugin's code, on the screen that the
// game's Tarnwick.ini sets (YRes, 768 when missing; XRes, 4/3 of it when
// missing), as the simulator sizes its view.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "editor/editor_model.h"
#include "editor/preview_warnings.h"

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The integer keys of the [Settings] section, lower-cased.
std::map<std::string, int> SettingsOf(const std::string& path) {
    std::map<std::string, int> values;
    std::ifstream in(path, std::ios::binary);
    std::string section;
    for (std::string raw; std::getline(in, raw);) {
        const std::string line = Trimmed(raw);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            section = Lower(Trimmed(line.substr(1, line.size() - 2)));
            continue;
        }
        const size_t equals = line.find('=');
        if (section != "settings" || equals == std::string::npos) continue;
        const std::string value = Trimmed(line.substr(equals + 1));
        char* end = nullptr;
        const long number = std::strtol(value.c_str(), &end, 10);
        if (!value.empty() && *end == '\0') values[Lower(Trimmed(line.substr(0, equals)))] = static_cast<int>(number);
    }
    return values;
}

std::string OneLine(std::string text) {
    for (size_t at; (at = text.find('\n')) != std::string::npos;) text.replace(at, 1, " / ");
    return text;
}

std::string Where(int32_t line) { return line > 0 ? "line " + std::to_string(line) + ": " : ""; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: preview_warnings CFG [TARNWICK.INI]\n");
        return 2;
    }
    const std::string file = ReadBytes(argv[1]);
    std::map<std::string, int> screen = argc > 2 ? SettingsOf(argv[2]) : std::map<std::string, int>{};
    const int height = screen.count("yres") ? screen["yres"] : DefaultScreenHeight;
    const int width = screen.count("xres") ? screen["xres"] : height * 4 / 3;

    // The plugin's files go to a game folder of this run's own.
    std::string folder = (std::filesystem::temp_directory_path() / "morvel-preview-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr || chdir(folder.c_str()) != 0) return 1;
    LoadSettingsFile(file.data(), file.size(), true, height);
    for (const web_platform::Message& message : editorSession.startupMessages)
        std::printf("preview: %s%s: %s\n", Where(message.line).c_str(), message.title.c_str(),
                    OneLine(message.text).c_str());
    const int viewWidth = std::min(std::max(width, 320), 4096);
    const int viewHeight = std::min(std::max(height, 240), 4096);
    for (const PreviewWarning& warning : PreviewWarnings(viewWidth, viewHeight))
        std::printf("preview: warning: %s%s\n", Where(warning.line).c_str(), warning.text.c_str());
    std::filesystem::remove_all(folder);
    return 0;
}
