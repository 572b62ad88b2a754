/*
 * Keeps a window's unsaved input in a JSON file of its own and finds the files that ended programs
 * left behind. A Store picks a file name and locks it when constructed; scan then sorts the other
 * unlocked files into expired, readable and damaged ones. Regular calls of tick write the file
 * once input has stayed unsaved long enough, or remove it when nothing is unsaved. The clock and
 * the locks are passed in and have to outlive their use by the Store.
 */
#include "kelvo/gui/recovery.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <system_error>

#include "kelvo/atomic_file.h"
#include "kelvo/data_dir.h"
#include "kelvo/paths.h"

namespace kelvo::gui::recovery {

namespace fs = std::filesystem;

namespace {

constexpr const char* EXTENSION = ".json";

// The two platform functions take their arguments in opposite order. Both fill the caller's
// struct, not a shared static one.
std::tm local(TimePoint t) {
    const std::time_t s = std::chrono::system_clock::to_time_t(t);
    std::tm out{};
#ifdef _WIN32
    localtime_s(&out, &s);
#else
    localtime_r(&s, &out);
#endif
    return out;
}

std::string stamp(TimePoint t, const char* format) {
    const std::tm tm = local(t);
    // Room for the formats used here, the longest giving 16 characters, as in 2026-03-02 14:05. A
    // longer format must still fit, or strftime leaves the contents undefined.
    char buf[32];
    std::strftime(buf, sizeof buf, format, &tm);
    return buf;
}

// A name no other window picks: the start time and a random part.
fs::path own_name(TimePoint now) {
    std::random_device rd;
    // Eight hex digits and the closing zero.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(rd()));
    return "window-" + stamp(now, "%Y%m%d-%H%M%S") + "-" + hex + EXTENSION;
}

long long seconds(TimePoint t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// The recovery files in the folder (damaged ones set aside included, when asked).
std::vector<fs::path> files_in(const fs::path& folder, bool damaged_too) {
    std::vector<fs::path> out;
    std::error_code ec;
    // The error_code forms make a missing or unreadable folder end the loop with what was found so
    // far, instead of throwing.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        const std::string name = path_text(p.filename());
        // A set-aside file ends in .json.damaged, so its extension is no longer .json and it needs
        // this test. Lock files match neither.
        const bool damaged = name.ends_with(DAMAGED_SUFFIX);
        if ((p.extension() == EXTENSION || (damaged_too && damaged)) && it->is_regular_file(ec)) out.push_back(p);
    }
    return out;
}

void remove_quietly(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);
}

}  // namespace

fs::path default_folder() {
    const fs::path user = user_folder(UserFolder::STATE);
    // Without a user folder the result stays empty; appending to it would give a relative path in
    // the working directory.
    return user.empty() ? user : user / "recovery";
}

std::string describe(const Entry& e) {
    const std::string name = e.case_path ? path_text(e.case_path->filename()) : std::string("새 사례");
    return name + " (" + stamp(e.saved, "%Y-%m-%d %H:%M") + ")";
}

std::string question_text(const std::vector<Entry>& entries) {
    std::string text = "프로그램이 정상적으로 끝나지 않아 저장하지 않은 입력이 남아 있습니다.\n\n";
    for (const auto& e : entries) text += "· " + describe(e) + "\n";
    text += "\n[복구]는 입력을 화면에 되살립니다(저장하지 않은 상태). [삭제]는 지웁니다. "
            "[나중에]는 다음 시작 때 다시 묻습니다.";
    return text;
}

std::string damaged_text(const std::vector<std::string>& names, const fs::path& folder) {
    std::string text = "다음 복구 파일이 손상되어 읽을 수 없습니다. 지우지 않고 이름 끝에 \"" +
                       std::string(DAMAGED_SUFFIX) + "\"를 붙여 두었습니다.\n\n";
    for (const auto& n : names) text += "· " + n + "\n";
    return text + "\n폴더: " + path_text(folder);
}

Store::Store(fs::path folder, Clock clock, Locks& locks)
    : folder_(std::move(folder)), clock_(std::move(clock)), locks_(locks) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    do own_ = folder_ / own_name(clock_());
    while (!locks_.hold(own_));
}

// Gives up the lock but leaves the file. Unless discard was called, the next start finds it.
Store::~Store() { locks_.release(own_); }

bool Store::too_old(const fs::path& file) const {
    std::error_code ec;
    const auto written = fs::last_write_time(file, ec);
    // A file whose age cannot be read counts as recent and is kept.
    if (ec) return false;
    return clock_() - std::chrono::file_clock::to_sys(written) > MAX_AGE;
}

std::optional<Entry> Store::read(const fs::path& file) const {
    try {
        // Bad JSON, a missing key or a wrong type throws, and the handler turns that into nullopt,
        // which scan treats as damage.
        const Json j = Json::parse(read_file(file));
        const Json& pages = j.at("pages");
        const Json& path = j.at("case_path");
        if (!pages.is_object() || !(path.is_null() || path.is_string())) return std::nullopt;
        Entry e{file, std::nullopt, TimePoint(std::chrono::seconds(j.at("saved").get<long long>())), pages};
        if (path.is_string()) e.case_path = utf8_path(path.get<std::string>());
        return e;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

Found Store::scan() {
    Found found;
    for (const fs::path& file : files_in(folder_, true)) {
        // Comes before any deletion or renaming, so files of running windows are left alone.
        if (file == own_ || !locks_.is_free(file)) continue;
        // Checked before the damage test, so set-aside files expire as well.
        if (too_old(file)) {
            remove_quietly(file);
            continue;
        }
        if (file.extension() != EXTENSION) continue;  // set aside before: kept, not offered
        if (auto e = read(file)) {
            found.entries.push_back(std::move(*e));
            continue;
        }
        std::error_code ec;
        fs::path aside = file;
        aside += DAMAGED_SUFFIX;
        fs::rename(file, aside, ec);
        // If the rename failed, the file is still under its old name and is reported so.
        found.damaged.push_back(path_text((ec ? file : aside).filename()));
    }
    std::sort(found.entries.begin(), found.entries.end(),
              [](const Entry& a, const Entry& b) { return a.saved > b.saved; });
    return found;
}

std::optional<std::string> Store::tick(const Json& raw, bool unsaved, const std::optional<fs::path>& case_path) {
    if (!unsaved) {
        discard();  // saved, or changed back to what was saved
        return std::nullopt;
    }
    const TimePoint now = clock_();
    // Set once per unsaved spell; moving it at every call would put the write off forever. Input
    // first seen unsaved at 10:00:00 is written by the first call from 10:01:00 on.
    if (!due_) due_ = now + INTERVAL;
    if (now < *due_) return std::nullopt;
    return write(raw, case_path);
}

std::optional<std::string> Store::write(const Json& raw, const std::optional<fs::path>& case_path) {
    const TimePoint now = clock_();
    // Moved on before writing, so a failed write is retried after a full interval and not at the
    // next call.
    due_ = now + INTERVAL;
    Json j = Json::object();
    // A window without a case file stores null, which read accepts and describe shows as 새 사례.
    j["case_path"] = case_path ? Json(path_text(*case_path)) : Json();
    j["saved"] = seconds(now);
    j["pages"] = raw;
    try {
        create_folders(folder_);
        write_file_atomically(own_, j.dump(1));
    } catch (const std::exception& e) {
        return std::string("자동 저장 실패: ") + e.what();
    }
    return std::nullopt;
}

void Store::discard() {
    // The next unsaved input then waits a full interval again.
    due_.reset();
    remove_quietly(own_);
}

void Store::remove(const std::vector<Entry>& entries) {
    for (const auto& e : entries) remove_quietly(e.file);
}

}  // namespace kelvo::gui::recovery
