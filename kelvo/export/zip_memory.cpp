/*
 * Drains an opened libzip source into a string, 64 KiB at a time.
 */
#include "kelvo/export/zip_memory.h"

namespace kelvo::exports::zip_memory {

std::optional<std::string> bytes_of(zip_source_t* source) {
    if (zip_source_open(source) != 0) return std::nullopt;
    std::string bytes;
    zip_stat_t st;
    // The size only saves reallocations; without it the loop still reads to the end.
    if (zip_source_stat(source, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) bytes.reserve(static_cast<std::size_t>(st.size));
    char buf[1 << 16];
    for (;;) {
        const zip_int64_t r = zip_source_read(source, buf, sizeof buf);
        // A failed read drops what came before, so no truncated archive is returned.
        if (r < 0) {
            zip_source_close(source);
            return std::nullopt;
        }
        if (r == 0) break;
        bytes.append(buf, static_cast<std::size_t>(r));
    }
    zip_source_close(source);
    return bytes;
}

}  // namespace kelvo::exports::zip_memory
