// The plugin's own start-up on each file named, over the native test double
// of the platform, with the first frame of the test display: the boxes it
// showed and the strokes and texts it drew, as JSON in the form the editor's
// model gives them. The model runs the same start-up on its own platform
// layer, so the two must agree (boxes but for their line numbers, which the
// double does not know).
//   editor_plugin_frame YRES FILE...
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "config/line_store.h"
#include "config/param_table.h"
#include "config/reader_state.h"
#include "config/settings.h"
#include "editor/answer_json.h"
#include "panel/layout.h"
#include "panel/panel_state.h"
#include "panel/render_proc.h"
#include "support/graphics_double.h"
#include "support/host_memory_double.h"
#include "support/system_double.h"
#include "telemetry/host_variant.h"
#include "telemetry/sampling.h"
#include "telemetry/test_mode.h"

namespace {

void* const kDevice = reinterpret_cast<void*>(0xD3D90000u);

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The font made last, as the model records it.
web_platform::FontRecord RecordedFont() {
    web_platform::FontRecord font = {};
    for (const graphics_double::Record& record : graphics_double::calls) {
        if (record.call != graphics_double::Call::CreateFont || record.object == 0) continue;
        font = {true, record.font.height, record.font.weight, record.font.pitchAndFamily,
                record.faceName.substr(0, 31)};
    }
    return font;
}

// The double's drawing in the model's form: each stroke with the width its
// drawer held, and each text.
void RecordedDrawing(std::vector<web_platform::DrawnStroke>& strokes, std::vector<web_platform::DrawnText>& texts) {
    for (const graphics_double::Record& record : graphics_double::calls) {
        if (record.call == graphics_double::Call::Draw) {
            const float width = graphics_double::objects[record.object - 1].width;
            strokes.push_back({record.points[0], record.points[1], width, record.colour});
        } else if (record.call == graphics_double::Call::DrawText) {
            web_platform::DrawnText text = {};
            std::snprintf(text.text, sizeof text.text, "%s", record.text.c_str());
            text.box = record.box;
            text.format = record.format;
            text.colour = record.colour;
            texts.push_back(text);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: editor_plugin_frame YRES FILE...\n";
        return 2;
    }
    const int yRes = std::atoi(argv[1]);
    std::vector<std::string> files;
    for (int i = 2; i < argc; ++i) files.push_back(ReadBytes(argv[i]));
    std::string folder = (std::filesystem::temp_directory_path() / "morvel-plugin-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr || chdir(folder.c_str()) != 0) return 1;
    std::filesystem::create_directory("Plugins");
    const std::vector<ParamEntry> pristine(ParamTable, ParamTable + ParamTableRows);

    for (size_t i = 0; i < files.size(); ++i) {
        // A fresh process with the file in the game's Plugins folder.
        ReleasePanel();
        ResetPanelState();
        FreeLineStore(lineStore);
        std::copy(pristine.begin(), pristine.end(), ParamTable);
        ResetReaderState();
        settings = Settings{};
        ResetTestMode();
        telemetry = {};
        system_double::Reset();
        system_double::profileYRes = yRes;
        graphics_double::Reset();
        host_memory_double::Reset();
        std::ofstream(ConfigPath, std::ios::binary | std::ios::trunc) << files[i];

        // The export's start-up, then the device through the hook chain,
        // which says so when InitProc fails.
        LoadOrCreateConfig();
        ResetHostPointers();
        ResetTelemetry();
        if (InitProc(kDevice) < 0) system_double::shownBoxes.push_back({"InitProc Failed.", "Error"});
        std::vector<web_platform::Message> messages;
        for (const ShownBox& box : system_double::shownBoxes) messages.push_back({0, box.title, box.text});

        // The first frame of the test display.
        const web_platform::FontRecord font = RecordedFont();
        graphics_double::ClearCalls();
        TestMode.on = 1;
        telemetry.gameState = 0;
        RenderProc(nullptr);
        std::vector<web_platform::DrawnStroke> strokes;
        std::vector<web_platform::DrawnText> texts;
        RecordedDrawing(strokes, texts);

        std::cout << "file " << argv[i + 2] << "\n";
        std::cout << "load\t" << MessagesJson(messages) << "\n";
        std::cout << "frame\t" << FrameJson(strokes, texts, font) << "\n";
    }
    std::filesystem::remove_all(folder);
    return 0;
}
