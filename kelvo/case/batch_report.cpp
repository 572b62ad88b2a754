#include "kelvo/case/batch_report.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

#include "kelvo/atomic_file.h"
#include "kelvo/case/calc.h"
#include "kelvo/case/model.h"
#include "kelvo/paths.h"
#include "kelvo/text.h"

namespace kelvo::cases::batch_report {

namespace fs = std::filesystem;

namespace {

// Deeper than any real filing; a bound for folder links the system does not show as links
// (junctions on some Windows runtimes), which would otherwise lead the walk in a circle.
constexpr int MAX_DEPTH = 64;

bool json_name(const fs::path& p) {
    std::string ext = path_text(p.extension());
    std::transform(ext.begin(), ext.end(), ext.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; });
    return ext == ".json";
}

// Every case file below `root`, sorted by path; folders that cannot be read as entries with their error.
void walk(const fs::path& root, std::vector<Entry>& out) {
    std::vector<Entry> found;
    std::vector<std::pair<fs::path, int>> pending{{root, 0}};
    while (!pending.empty()) {
        const auto [dir, depth] = std::move(pending.back());
        pending.pop_back();
        std::error_code ec;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code ignored;
            const fs::file_status own = it->symlink_status(ignored);
            if (fs::is_directory(own)) {
                if (depth < MAX_DEPTH)
                    pending.emplace_back(it->path(), depth + 1);
                else
                    found.push_back({it->path(), "폴더가 너무 깊어 읽지 않았습니다"});
            } else if (json_name(it->path()) && fs::is_regular_file(it->status(ignored))) {
                // A link to a file counts; a link to a folder is not entered (a loop could never end).
                found.push_back({it->path(), {}});
            }
        }
        if (ec) found.push_back({dir, "폴더를 읽을 수 없습니다 (" + reason_text(ec) + ")"});
    }
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });
    out.insert(out.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
}

}  // namespace

std::vector<std::string> text_cells(const Row& row) {
    return {row.file,
            row.name,
            row.job,
            row.period,
            row.total ? std::to_string(*row.total) : std::string(),
            row.error.empty() ? std::to_string(row.problem_count) : std::string(),
            row.first_problem,
            row.error};
}

std::vector<Entry> case_files(const std::vector<fs::path>& inputs) {
    std::vector<Entry> out;
    for (const fs::path& input : inputs) {
        std::error_code ec;
        if (fs::is_directory(input, ec))
            walk(input, out);
        else
            out.push_back({input, {}});
    }
    return out;
}

Row compute(const Entry& entry) {
    Row row;
    // A file name that is not UTF-8 (an old code page's) shows its other letters.
    row.file = text::encode(text::decode(path_text(entry.path)));
    if (!entry.error.empty()) {
        row.error = entry.error;
        return row;
    }
    try {
        const model::CaseData c = model::CaseData::load(entry.path);
        row.name = c.name;
        row.job = c.job_type;
        row.period = c.start + " ~ " + c.end;
        const calc::CaseResult result = calc::run(c);
        row.problem_count = result.problems.size();
        if (result.ok())
            row.total = result.total();
        else
            row.first_problem = result.problems.front();
    } catch (const std::bad_alloc&) {
        row.error = "메모리가 부족합니다";
    } catch (const std::exception& e) {
        // A file that cannot be read, or a computation that cannot be carried out (an amount
        // beyond range): the message the single-case commands give.
        row.error = e.what();
    } catch (...) {
        row.error = "알 수 없는 오류로 계산하지 못했습니다";
    }
    return row;
}

unsigned default_threads() { return std::max(1u, std::thread::hardware_concurrency()); }

void run(const std::vector<Entry>& entries, unsigned threads, const std::function<void(const Row&)>& emit,
         std::size_t window) {
    const std::size_t n = entries.size();
    window = std::max<std::size_t>(window, 1);
    threads = static_cast<unsigned>(std::min<std::size_t>(std::max(threads, 1u), n));
    if (threads <= 1) {
        for (const Entry& e : entries) emit(compute(e));
        return;
    }

    // Rows wait in a ring of `window` slots: row i may be computed only once row i - window
    // has been emitted, so a slow file holds the others back instead of letting rows pile up.
    std::mutex m;
    std::condition_variable ready, space;
    std::vector<std::optional<Row>> slots(window);
    std::size_t next = 0, emitted = 0;
    bool stop = false;

    auto work = [&] {
        for (;;) {
            std::size_t i;
            {
                std::unique_lock lock(m);
                space.wait(lock, [&] { return stop || next >= n || next < emitted + window; });
                if (stop || next >= n) return;
                i = next++;
            }
            Row row = compute(entries[i]);
            {
                std::lock_guard lock(m);
                slots[i % window] = std::move(row);
            }
            ready.notify_all();
        }
    };
    std::vector<std::thread> workers;
    workers.reserve(threads);
    const auto finish = [&] {
        {
            std::lock_guard lock(m);
            stop = true;
        }
        space.notify_all();
        for (auto& w : workers) w.join();
    };
    try {
        for (unsigned t = 0; t < threads; ++t) workers.emplace_back(work);
        for (std::size_t k = 0; k < n; ++k) {
            Row row;
            {
                std::unique_lock lock(m);
                auto& slot = slots[k % window];
                ready.wait(lock, [&] { return slot.has_value(); });
                row = std::move(*slot);
                slot.reset();
                emitted = k + 1;
            }
            space.notify_all();
            emit(row);
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

std::string tsv_line(const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i) line += '\t';
        for (char c : cells[i]) line += c == '\t' || c == '\r' || c == '\n' ? ' ' : c;
    }
    return line + "\n";
}

}  // namespace kelvo::cases::batch_report
