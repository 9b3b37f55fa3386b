// Runs the model agreement's script (tests/editor/agreement_script.txt) on
// the native build of the editor's model, for each file named: one line per
// call, the call and its answer, as tests/editor/model_dump.js prints them
// from the WebAssembly build.
//   editor_model_dump SCRIPT FILE...
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/model_api.h"

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> Words(const std::string& line, size_t most) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; words.size() + 1 < most && in >> word;) words.push_back(word);
    std::string rest;
    std::getline(in, rest);
    const size_t start = rest.find_first_not_of(' ');
    if (start != std::string::npos) words.push_back(rest.substr(start));
    return words;
}

// One call of the script, with its answer.
std::string Run(const std::string& line, const std::string& file) {
    const std::vector<std::string> w = Words(line, 3);
    const std::string& call = w[0];
    auto number = [&](size_t i) { return std::atoi(w.at(i).c_str()); };
    if (call == "load") return morvel_load(file.data(), static_cast<int32_t>(file.size()), 1, number(1));
    if (call == "template") return morvel_load(nullptr, 0, 0, number(1));
    if (call == "messages") return morvel_messages();
    if (call == "settings") return morvel_settings();
    if (call == "gauges") return morvel_gauges();
    if (call == "frame") return morvel_frame(0);
    if (call == "race") return morvel_frame(1);
    if (call == "warnings") return morvel_warnings(number(1), number(2));
    if (call == "save") return morvel_save_text();
    if (call == "get") return morvel_get(w.at(1).c_str());
    if (call == "value") return morvel_value(w.at(1).c_str());
    if (call == "set") return morvel_set(w.at(1).c_str(), w.size() > 2 ? w[2].c_str() : "");
    if (call == "move") return morvel_move_gauge(w.at(1).c_str(), number(2));
    if (call == "scale") return morvel_step_scale(w.at(1) == "up" ? 1 : 0, number(2));
    if (call == "clear") {
        morvel_clear_telemetry();
        return "";
    }
    if (call == "telemetry") return std::to_string(morvel_set_telemetry(w.at(1).c_str(), std::atof(w.at(2).c_str())));
    return "unknown call";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: editor_model_dump SCRIPT FILE...\n";
        return 2;
    }
    std::vector<std::string> script;
    std::istringstream lines(ReadBytes(argv[1]));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] != '#') script.push_back(line);

    std::vector<std::string> files;
    for (int i = 2; i < argc; ++i) files.push_back(ReadBytes(argv[i]));

    // The model reads and writes the plugin's files below the current
    // directory, as the game's folder: a folder of its own.
    std::string folder = (std::filesystem::temp_directory_path() / "morvel-model-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr || chdir(folder.c_str()) != 0) return 1;

    for (size_t i = 0; i < files.size(); ++i) {
        std::cout << "file " << argv[i + 2] << "\n";
        for (const std::string& line : script) std::cout << line << "\t" << Run(line, files[i]) << "\n";
    }
    std::filesystem::remove_all(folder);
    return 0;
}
