#include "kelvo/atomic_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace kelvo {

namespace fs = std::filesystem;

namespace {

std::string random_part() {
    std::random_device rd;
    std::uniform_int_distribution<unsigned> dist(0, 0xFFFF);
    char buf[20];
    std::snprintf(buf, sizeof buf, "%04x%04x%04x", dist(rd), dist(rd), dist(rd));
    return buf;
}

// The injected fault: bytes written before failing (or -1 for none), and the error.
std::atomic<long long> fault_after{-1};
std::atomic<int> fault_error{0};

[[noreturn]] void fail(const std::string& what, const fs::path& p, int err) {
    throw fs::filesystem_error(what, p, std::error_code(err, std::system_category()));
}

#ifdef _WIN32

constexpr int kExists = ERROR_FILE_EXISTS;

// Creates the file exclusively, writes, flushes to the device; returns 0 or an error code.
int write_new(const fs::path& p, std::string_view bytes) {
    HANDLE h = CreateFileW(p.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
    int err = 0;
    size_t done = 0;
    while (done < bytes.size() && !err) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(h, bytes.data() + done, chunk, &written, nullptr))
            err = static_cast<int>(GetLastError());
        done += written;
    }
    if (!err && !FlushFileBuffers(h)) err = static_cast<int>(GetLastError());
    if (!CloseHandle(h) && !err) err = static_cast<int>(GetLastError());
    return err;
}

int replace(const fs::path& from, const fs::path& to) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
    return static_cast<int>(GetLastError());
}

#else

constexpr int kExists = EEXIST;

int write_new(const fs::path& p, std::string_view bytes) {
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    int err = 0;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (!err && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    return err;
}

int replace(const fs::path& from, const fs::path& to) { return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno; }

#endif

}  // namespace

void write_file_atomically(const fs::path& target, std::string_view bytes) {
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    fs::path temp;
    int err = 0;
    for (int attempt = 0; attempt < 16; ++attempt) {
        fs::path name = target.filename();
        name += fs::path(".").native() + fs::path(random_part()).native() + fs::path(".tmp").native();
        temp = folder / (fs::path(".").native() + name.native());
        const long long limit = fault_after.load();
        if (limit < 0) {
            err = write_new(temp, bytes);
        } else {
            err = write_new(temp, bytes.substr(0, std::min<size_t>(bytes.size(), static_cast<size_t>(limit))));
            if (!err) err = fault_error.load();
        }
        if (err != kExists) break;
    }
    if (err) {
        std::error_code ignored;
        if (err != kExists) fs::remove(temp, ignored);
        fail("저장하지 못했습니다", target, err);
    }
    err = replace(temp, target);
    if (err) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        fail("저장하지 못했습니다", target, err);
    }
}

namespace fault_injection {

void fail_writes_after(std::optional<std::size_t> after_bytes, int error) {
    fault_error = error;
    fault_after = after_bytes ? static_cast<long long>(*after_bytes) : -1;
}

}  // namespace fault_injection

std::string read_file(const fs::path& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) fail("파일을 열 수 없습니다", path, EISDIR);
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("파일을 열 수 없습니다", path, errno ? errno : ENOENT);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) fail("파일을 읽을 수 없습니다", path, errno ? errno : EIO);
    return data;
}

}  // namespace kelvo
