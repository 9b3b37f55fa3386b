// Entry of every Wine test program.
#include <windows.h>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // A fault in a test must end the program, not wait on a dialog.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
