#include "kelvo/export/workbook_file.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "kelvo/atomic_file.h"
#include "kelvo/paths.h"

namespace kelvo::exports::workbook::detail {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const fs::path& target, const std::string& why) {
    throw std::runtime_error("엑셀 파일을 저장할 수 없습니다: " + path_text(target) + " (" + why + ")");
}

// Each part is deflated by a zlib stream of a quarter megabyte. With glibc's initial heap
// settings that memory goes back to the system after every part and is faulted in again
// for the next. Freeing one large block lets glibc raise its trim threshold, as it does by
// itself in any process that has once handled a large buffer.
void settle_heap() {
#if defined(__GLIBC__)
    static const bool settled = [] {
        void* volatile block = std::malloc(1 << 20);
        std::free(block);
        return true;
    }();
    (void)settled;
#endif
}

void create_parents(const fs::path& target) {
    if (!target.has_parent_path()) return;
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec) fail(target, reason_text(ec));
}

}  // namespace

void save_archive(const fs::path& target, const std::function<std::string()>& archive) {
    create_parents(target);
    settle_heap();
    const std::string bytes = archive();
    try {
        write_file_atomically(target, bytes);
    } catch (const fs::filesystem_error& e) {
        fail(target, reason_text(e.code()));
    }
}

}  // namespace kelvo::exports::workbook::detail
