#include "kelvo/atomic_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "kelvo/paths.h"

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

// The files this thread's innermost DeferredFlush will force to the device; null when
// every write waits for its own.
thread_local std::vector<fs::path>* deferred_files = nullptr;

[[noreturn]] void fail(const std::string& what, const fs::path& p, int err) {
    throw FileError(what, p, std::error_code(err, std::system_category()));
}

// The C library's errno values, which are not the system's codes on Windows.
[[noreturn]] void fail_errno(const std::string& what, const fs::path& p, int err) {
    throw FileError(what, p, std::error_code(err, std::generic_category()));
}

// Windows refuses to replace a folder with "access denied"; the user is told it is a folder,
// as on POSIX systems.
[[noreturn]] void fail_replace(const std::string& what, const fs::path& shown, const fs::path& target, int err) {
    std::error_code ec;
    if (fs::is_directory(target, ec)) fail_errno(what, shown, EISDIR);
    fail(what, shown, err);
}

// The permission bits a replaced file had, to give them to its successor.
using Mode = std::optional<unsigned>;

#ifdef _WIN32

constexpr int kExists = ERROR_FILE_EXISTS;

// Creates the file exclusively, writes, flushes to the device unless told not to; returns 0
// or an error code.
int write_new(const fs::path& p, std::string_view bytes, Mode, bool flush) {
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
    if (!err && flush && !FlushFileBuffers(h)) err = static_cast<int>(GetLastError());
    if (!CloseHandle(h) && !err) err = static_cast<int>(GetLastError());
    return err;
}

// Windows cannot start a file's write-back without waiting for it, so deferring would gain
// nothing, and opening the file a second time could meet a virus scanner holding it.
constexpr bool kCanDefer = false;

int flush_each(const std::vector<fs::path>&, size_t&) { return 0; }

Mode mode_of(const fs::path&) { return std::nullopt; }

int replace(const fs::path& from, const fs::path& to) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
    DWORD err = GetLastError();
    // Windows answers "access denied" when another program (the office's word processor)
    // holds the old file open; asking for the file as a whole tells that apart, so that the
    // user is told to close the document rather than about permissions.
    if (err == ERROR_ACCESS_DENIED) {
        HANDLE h = CreateFileW(to.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
        else if (GetLastError() == ERROR_SHARING_VIOLATION) err = ERROR_SHARING_VIOLATION;
    }
    return static_cast<int>(err);
}

#else

constexpr int kExists = EEXIST;

Mode mode_of(const fs::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<unsigned>(st.st_mode & 07777);
}

// A new file gets what the umask leaves of 0666, as any program's new file does; a
// replacement is private until it carries the old file's bits.
int write_new(const fs::path& p, std::string_view bytes, Mode mode, bool flush) {
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode ? 0600 : 0666);
    if (fd < 0) return errno;
    int err = 0;
    if (mode && ::fchmod(fd, static_cast<mode_t>(*mode)) != 0) err = errno;
    size_t done = 0;
    while (!err && done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (!err && flush && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    return err;
}

// Every file's write-back is started before the first wait, so that the waits overlap.
int flush_each(const std::vector<fs::path>& files, size_t& failed) {
    std::vector<int> fds;
    int err = 0;
    for (failed = 0; failed < files.size(); ++failed) {
        const int fd = ::open(files[failed].c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            err = errno;
            break;
        }
#ifdef __linux__
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
        fds.push_back(fd);
    }
    for (size_t i = 0; i < fds.size(); ++i) {
        if (!err && ::fsync(fds[i]) != 0) {
            err = errno;
            failed = i;
        }
        ::close(fds[i]);
    }
    return err;
}

int replace(const fs::path& from, const fs::path& to) { return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno; }

constexpr bool kCanDefer = true;

#endif

}  // namespace

std::string reason_text(const std::error_code& ec) {
#ifdef _WIN32
    if (ec.category() == std::system_category()) switch (ec.value()) {
            case ERROR_SHARING_VIOLATION:
            case ERROR_LOCK_VIOLATION:
            case ERROR_USER_MAPPED_FILE: return "다른 프로그램이 사용 중";
            case ERROR_FILE_NOT_FOUND:
            case ERROR_PATH_NOT_FOUND: return "없음";
            case ERROR_ACCESS_DENIED: return "권한이 없음";
            case ERROR_DISK_FULL:
            case ERROR_HANDLE_DISK_FULL: return "디스크 공간 부족";
            case ERROR_WRITE_PROTECT: return "쓰기가 금지된 저장장치";
            case ERROR_FILENAME_EXCED_RANGE: return "이름이 너무 김";
            case ERROR_INVALID_NAME: return "쓸 수 없는 이름";
            default: break;
        }
#endif
    struct Reason {
        std::errc code;
        const char* text;
    };
    static const Reason reasons[] = {
        {std::errc::no_such_file_or_directory, "없음"},
        {std::errc::permission_denied, "권한이 없음"},
        {std::errc::operation_not_permitted, "권한이 없음"},
        {std::errc::no_space_on_device, "디스크 공간 부족"},
        {std::errc::file_too_large, "파일이 너무 큼"},
        {std::errc::is_a_directory, "폴더임"},
        {std::errc::not_a_directory, "경로 중간이 폴더가 아님"},
        {std::errc::directory_not_empty, "폴더임"},
        {std::errc::text_file_busy, "다른 프로그램이 사용 중"},
        {std::errc::device_or_resource_busy, "다른 프로그램이 사용 중"},
        {std::errc::read_only_file_system, "읽기 전용 저장장치"},
        {std::errc::filename_too_long, "이름이 너무 김"},
        {std::errc::file_exists, "이미 있음"},
        {std::errc::too_many_symbolic_link_levels, "바로가기 연결이 너무 많음"},
        {std::errc::too_many_files_open, "열린 파일이 너무 많음"},
        {std::errc::not_enough_memory, "메모리 부족"},
        {std::errc::cross_device_link, "다른 저장장치"},
        {std::errc::io_error, "입출력 오류"},
        {std::errc::invalid_argument, "쓸 수 없는 이름"},
    };
    for (const auto& r : reasons)
        if (ec == r.code) return r.text;
    return "시스템 오류 " + std::to_string(ec.value());
}

FileError::FileError(const std::string& action, const fs::path& path, std::error_code ec)
    : fs::filesystem_error(action, path, ec), message_(path_text(path) + ": " + action + " (" + reason_text(ec) + ")") {}

void create_folders(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) throw FileError("폴더를 만들 수 없습니다", folder, ec);
}

fs::path link_destination(const fs::path& path) {
    fs::path p = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) return p;
        const fs::path to = fs::read_symlink(p, ec);
        if (ec) return p;
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    return p;
}

bool same_file(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec) && !ec;
    auto spelled = [](const fs::path& p) {
        std::error_code e;
        fs::path w = fs::weakly_canonical(p, e);
        return e ? fs::absolute(p, e).lexically_normal() : w;
    };
    return spelled(a) == spelled(b);
}

void write_file_atomically(const fs::path& target_path, std::string_view bytes) {
    const fs::path target = link_destination(target_path);
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const Mode mode = mode_of(target);
    const bool defer = kCanDefer && deferred_files;
    fs::path temp;
    int err = 0;
    for (int attempt = 0; attempt < 16; ++attempt) {
        fs::path name = target.filename();
        name += fs::path(".").native() + fs::path(random_part()).native() + fs::path(".tmp").native();
        temp = folder / (fs::path(".").native() + name.native());
        const long long limit = fault_after.load();
        if (limit < 0) {
            err = write_new(temp, bytes, mode, !defer);
        } else {
            err = write_new(temp, bytes.substr(0, std::min<size_t>(bytes.size(), static_cast<size_t>(limit))), mode,
                            !defer);
            if (!err) err = fault_error.load();
        }
        if (err != kExists) break;
    }
    if (err) {
        std::error_code ignored;
        if (err != kExists) fs::remove(temp, ignored);
        fail("저장하지 못했습니다", target_path, err);
    }
    err = replace(temp, target);
    if (err) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        fail_replace("저장하지 못했습니다", target_path, target, err);
    }
    if (defer) deferred_files->push_back(target);
}

DeferredFlush::DeferredFlush() : outer_(deferred_files) { deferred_files = &written_; }

DeferredFlush::~DeferredFlush() { deferred_files = outer_; }

void DeferredFlush::flush() {
    size_t failed = 0;
    if (const int err = flush_each(written_, failed)) fail("저장하지 못했습니다", written_[failed], err);
    written_.clear();
}

void move_all_or_none(const std::vector<std::pair<fs::path, fs::path>>& moves) {
    struct Step {
        fs::path from, to, backup;  // backup: empty when the target did not exist
        bool done = false;
    };
    std::vector<Step> steps;
    for (const auto& [from, to] : moves) steps.push_back({from, link_destination(to), {}});
    auto undo = [&] {
        std::error_code ignored;
        for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
            if (it->done) {
                if (it->backup.empty()) fs::remove(it->to, ignored);
                else replace(it->backup, it->to);
            } else {
                fs::remove(it->from, ignored);
                if (!it->backup.empty()) fs::remove(it->backup, ignored);
            }
        }
    };
    // A second name for every old file, so that it can come back after its name was reused.
    for (Step& s : steps) {
        std::error_code ec;
        if (!fs::is_regular_file(s.to, ec)) continue;
        fs::path backup = s.to.parent_path() / (fs::path(".").native() + s.to.filename().native() +
                                                 fs::path("." + random_part() + ".old").native());
        fs::create_hard_link(s.to, backup, ec);
        if (ec) {
            ec.clear();
            fs::copy_file(s.to, backup, ec);
        }
        if (ec) {
            undo();
            throw FileError("저장하지 못했습니다", s.to, ec);
        }
        s.backup = backup;
        if (const Mode mode = mode_of(s.to)) fs::permissions(s.from, static_cast<fs::perms>(*mode), ec);
    }
    for (Step& s : steps) {
        if (const int err = replace(s.from, s.to)) {
            undo();
            fail_replace("저장하지 못했습니다", s.to, s.to, err);
        }
        s.done = true;
    }
    std::error_code ignored;
    for (const Step& s : steps)
        if (!s.backup.empty()) fs::remove(s.backup, ignored);
}

namespace fault_injection {

void fail_writes_after(std::optional<std::size_t> after_bytes, int error) {
    fault_error = error;
    fault_after = after_bytes ? static_cast<long long>(*after_bytes) : -1;
}

}  // namespace fault_injection

std::string read_file(const fs::path& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) fail_errno("파일을 열 수 없습니다", path, EISDIR);
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) fail_errno("파일을 열 수 없습니다", path, errno ? errno : ENOENT);
    // Read in blocks, not character by character: templates are read for every document.
    std::string data;
    char block[1 << 16];
    while (in.read(block, sizeof block) || in.gcount() > 0) data.append(block, static_cast<std::size_t>(in.gcount()));
    if (in.bad()) fail_errno("파일을 읽을 수 없습니다", path, errno ? errno : EIO);
    return data;
}

}  // namespace kelvo
