#pragma once
// What a hosted test run does at a fault that nothing handles.
#include <windows.h>

// Writes the fault, where it happened and the calls that led there to
// standard error and ends the process with kFaultExitCode.
LONG WINAPI ReportFault(EXCEPTION_POINTERS* fault);

constexpr UINT kFaultExitCode = 3;
