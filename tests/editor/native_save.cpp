// native_save FILE YRES [set NAME TEXT | move GAUGE CELL]...: the plugin's
// own save of a settings file after the given changes, written to standard
// output as its bytes. The editor's page must download exactly these bytes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "editor/editor_model.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: native_save FILE YRES [set NAME TEXT | move GAUGE CELL]...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "native_save: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LoadSettingsFile(bytes.data(), bytes.size(), true, std::atoi(argv[2]));

    // The changes, in order, as the page makes them.
    for (int i = 3; i < argc;) {
        if (std::strcmp(argv[i], "set") == 0 && i + 2 < argc) {
            std::string refusal;
            if (SetSettingText(argv[i + 1], argv[i + 2], &refusal) != SetOutcome::Applied) {
                std::fprintf(stderr, "native_save: %s %s refused: %s\n", argv[i + 1], argv[i + 2], refusal.c_str());
                return 1;
            }
            i += 3;
        } else if (std::strcmp(argv[i], "move") == 0 && i + 2 < argc) {
            if (!MoveGauge(argv[i + 1], std::atoi(argv[i + 2]))) {
                std::fprintf(stderr, "native_save: no gauge %s\n", argv[i + 1]);
                return 1;
            }
            i += 3;
        } else {
            return Usage();
        }
    }

    std::string saved;
    if (!SaveSettingsText(&saved)) {
        std::fprintf(stderr, "native_save: the save failed\n");
        return 1;
    }
    std::fwrite(saved.data(), 1, saved.size(), stdout);
    return 0;
}
