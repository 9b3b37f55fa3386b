#include "thread_end.h"

ThreadEnd JoinThread(HANDLE thread, DWORD milliseconds) {
    ThreadEnd end = {WaitForSingleObject(thread, milliseconds) == WAIT_OBJECT_0, 1};
    if (end.ended && !GetExitCodeThread(thread, &end.exitCode)) end.exitCode = 1;
    CloseHandle(thread);
    return end;
}
