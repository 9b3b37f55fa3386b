#pragma once
// The test double of the plugin's log: lines are kept in memory, as the
// plugin formatted them, without the time of day.
#include <string>
#include <vector>

namespace log_double {

// The path of the last StartLog, empty before the first.
extern std::string startedPath;
// The lines since the last StartLog (or Reset), while the log is open.
extern std::vector<std::string> lines;
// Lines asked for while the process's other threads were held: a held
// thread may own the heap's lock that writing a line takes.
extern int linesWhileThreadsHeld;

void Reset();

}  // namespace log_double
