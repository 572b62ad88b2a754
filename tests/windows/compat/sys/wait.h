// Exit status of a child process as Windows reports it (see ../../posix_compat.h).
#pragma once

#define WIFEXITED(status) 1
#define WEXITSTATUS(status) (status)
