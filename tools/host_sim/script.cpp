/*
 * Runs a scenario script line by line against the simulated host. RunScriptFile reads the whole
 * file and hands it to RunScriptText, which passes each line to RunCommand; that parses the words
 * and calls the session, the plugin, the graphics or the trace. Commands take effect at once and
 * in script order, so a later line sees the state left by earlier ones. A line that fails is
 * reported and counted, and the script goes on.
 */
#include "script.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "host_session.h"
#include "plugin_host.h"
#include "sim_graphics.h"
#include "sim_trace.h"

namespace {

// Sends one input call and then runs a frame, so the page can show the effect before the next
// press. An unknown name returns false before anything is sent.
bool PressKey(const std::string& name) {
    int32_t key = 0;
    bool up = false, down = false, left = false, right = false, select = false;
    if (name == "up") up = true;
    else if (name == "down") down = true;
    else if (name == "left") left = true;
    else if (name == "right") right = true;
    else if (name == "select") select = true;
    else if (name == "escape") key = 27;
    else if (name == "none") key = 0;
    else if (name.size() == 1) key = static_cast<unsigned char>(name[0]);
    else return false;
    PluginHandleMenuInput(key, up, down, left, right, select);
    RunFrame();
    return true;
}

// Leaves value untouched when the word is missing or is neither on nor off.
bool OnOff(std::istringstream& in, bool& value) {
    std::string word;
    in >> word;
    if (word != "on" && word != "off") return false;
    value = word == "on";
    return true;
}

bool RunCommand(const std::string& line) {
    std::istringstream in(line);
    std::string command;
    // Blank lines and comments count as carried out. The '#' is recognised only at the start of
    // the first word, so "mark a # b" keeps its '#'.
    if (!(in >> command) || command[0] == '#') return true;
    if (command == "frames") {
        int count = 0;
        if (!(in >> count)) return false;
        RunFrames(count);
    } else if (command == "state") {
        int32_t state = 0;
        if (!(in >> state)) return false;
        SetGameState(state);
    } else if (command == "menu" || command == "results") {
        bool shown = false;
        if (!OnOff(in, shown)) return false;
        if (command == "menu") ShowMenuPage(shown);
        else ShowResultsPage(shown);
    } else if (command == "backdrop") {
        std::string kind;
        if (!(in >> kind) || (kind != "plain" && kind != "scene")) return false;
        UsePlainBackdrop(kind == "plain");
    } else if (command == "key") {
        std::string name;
        // A missing COUNT leaves this 1 in place, since extraction at the end of the line fails
        // without storing anything.
        int count = 1;
        if (!(in >> name)) return false;
        in >> count;
        for (int i = 0; i < count; ++i) {
            if (!PressKey(name)) return false;
        }
    } else if (command == "stage") {
        // The defaults stand in for missing numbers: "stage 12" starts map 12 with car 7.
        int32_t map = 71, car = 7;
        in >> map >> car;
        StartStage(map, car);
    } else if (command == "fail-next-start") {
        FailNextStageStart();
    } else if (command == "race") {
        float seconds = 0;
        if (!(in >> seconds)) return false;
        DriveStage(seconds);
    } else if (command == "set") {
        std::string field;
        float value = 0;
        if (!(in >> field >> value)) return false;
        return OverrideField(field, value);
    } else if (command == "clear") {
        ClearOverrides();
    } else if (command == "finish") {
        FinishStage();
    } else if (command == "retire") {
        RetireFromStage();
    } else if (command == "replay") {
        StartReplay();
    } else if (command == "notice") {
        int32_t value = 0;
        if (!(in >> value)) return false;
        PluginOnHostNotice(value);
    } else if (command == "report") {
        int32_t a = 0, b = 0, c = 0;
        if (!(in >> a >> b >> c)) return false;
        PluginOnHostReport(a, b, c);
    } else if (command == "shot") {
        std::string name;
        if (!(in >> name)) return false;
        // The request comes before the frame that is to be saved.
        RequestScreenshot(name);
        RunFrame();
    } else if (command == "diagram") {
        std::string path;
        if (!(in >> path)) return false;
        RequestDiagram(path);
        RunFrame();
    } else if (command == "sleep") {
        int milliseconds = 0;
        if (!(in >> milliseconds)) return false;
        DWORD start = GetTickCount();
        // Runs at least one frame, even for 0 ms. The unsigned subtraction below stays right when
        // the tick count wraps round to 0.
        do {
            RunFrame();
            Sleep(5);
        } while (GetTickCount() - start < static_cast<DWORD>(milliseconds));
    } else if (command == "mark") {
        std::string text;
        std::getline(in >> std::ws, text);
        // The text goes in as an argument, not as part of the format, so a percent sign in it is
        // harmless to the formatting.
        TraceEvent("mark", "\"text\":%s", Json(text.c_str()).c_str());
    } else if (command == "reset") {
        HRESULT result = ResetHostDevice();
        // A failed Reset is recorded in the trace but does not count as a script failure.
        TraceEvent("host", "\"call\":\"Reset\",\"result\":%ld", static_cast<long>(result));
    } else if (command == "destroy") {
        DestroyPlugin();
    } else if (command == "unload") {
        UnloadPluginLibrary();
    } else {
        return false;
    }
    return true;
}

}  // namespace

int RunScriptText(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    int failures = 0, number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Files are read in binary mode, so Windows line ends still carry their '\r', which would
        // otherwise stick to the last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!RunCommand(line)) {
            ++failures;
            std::fprintf(stderr, "host_sim: script line %d not understood: %s\n", number, line.c_str());
            TraceEvent("script-error", "\"line\":%d,\"text\":%s", number, Json(line.c_str()).c_str());
        }
    }
    FlushTrace();
    return failures;
}

int RunScriptFile(const char* path) {
    FILE* file = std::fopen(path, "rb");
    // A script that cannot be opened counts as one failure, so the caller sees a nonzero result.
    if (!file) {
        std::fprintf(stderr, "host_sim: cannot open the script %s\n", path);
        return 1;
    }
    std::string text;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    std::fclose(file);
    return RunScriptText(text);
}
