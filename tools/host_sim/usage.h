#pragma once
// The simulator's --help: every option and every script command.
extern const char* const Usage;
