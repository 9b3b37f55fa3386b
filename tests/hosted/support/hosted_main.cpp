// Entry of every hosted test library: host_shell.exe loads it in place of the
// game's own code and calls HostMain with the command line's rest.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosted/support/fault_report.h"
#include "hosted/support/host_space.h"

char* hostSpaceBase = nullptr;
unsigned hostSpaceSize = 0;

extern "C" __declspec(dllexport) int __cdecl HostMain(char* base, unsigned size, const char* arguments) {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(ReportFault);
    hostSpaceBase = base;
    hostSpaceSize = size;

    // Blank-separated arguments, as the tests are only ever given simple ones.
    std::vector<std::string> words = {"hosted"};
    std::string word;
    for (const char* at = arguments; ; ++at) {
        if (*at == ' ' || *at == '\t' || *at == '\0') {
            if (!word.empty()) words.push_back(word);
            word.clear();
            if (*at == '\0') break;
        } else {
            word += *at;
        }
    }
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(&w[0]);
    argv.push_back(nullptr);
    int argc = static_cast<int>(words.size());
    testing::InitGoogleTest(&argc, argv.data());
    return RUN_ALL_TESTS();
}
