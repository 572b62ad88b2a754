// The few POSIX calls the core tests make, for their Windows build (MinGW). Each stands in
// so that a test which needs a real POSIX facility skips itself, as it does on a machine
// without that facility: mounting fails, child processes run through cmd.exe (so the
// Linux readers those tests call are "not installed"), and the user counts as an
// administrator, whom Windows lets write into a read-only folder.
#pragma once

#ifdef _WIN32
#include <cstdio>
#include <process.h>

inline int geteuid() { return 0; }
#include <cstdlib>
inline int setenv(const char* name, const char* value, int) { return _putenv_s(name, value); }
#endif
