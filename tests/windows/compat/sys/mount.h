// Windows has no mount(): it always fails (see ../../posix_compat.h).
#pragma once

#define MS_RDONLY 1
#define MS_REMOUNT 32

inline int mount(const char*, const char*, const char*, unsigned long, const void*) { return -1; }
inline int umount(const char*) { return -1; }
