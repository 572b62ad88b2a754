#include "kelvo/export/workbook_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <zip.h>

#include "kelvo/atomic_file.h"
#include "kelvo/export/workbook_sheet.h"
#include "kelvo/export/zip_memory.h"
#include "kelvo/paths.h"

namespace kelvo::exports::workbook::detail {

namespace fs = std::filesystem;

namespace {

constexpr const char* WORKBOOK_PART = "xl/workbook.xml";
constexpr const char* STYLES_PART = "xl/styles.xml";

[[noreturn]] void fail(const fs::path& target, const std::string& why) {
    throw std::runtime_error("엑셀 파일을 저장할 수 없습니다: " + path_text(target) + " (" + why + ")");
}

fs::path temporary_beside(const fs::path& target) {
    std::random_device rd;
    std::uniform_int_distribution<unsigned> dist(0, 0xFFFF);
    char buf[20];
    std::snprintf(buf, sizeof buf, "%04x%04x%04x", dist(rd), dist(rd), dist(rd));
    fs::path name = ".";
    name += target.filename();
    name += std::string(".") + buf + ".tmp";
    return target.parent_path() / name;
}

// Removes the temporary file whatever way the save ends.
struct Cleanup {
    fs::path path;
    ~Cleanup() {
        std::error_code ignored;
        fs::remove(path, ignored);
    }
};

// libxlsxwriter opens one zlib stream per part, a quarter megabyte each. With glibc's
// initial heap settings that memory goes back to the system after every part and is
// faulted in again for the next, which took two thirds of the time of a twelve-month
// workbook. Freeing one large block lets glibc raise its trim threshold, as it does by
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

// libzip's failure in our words (its own texts are English).
std::string zip_reason(zip_error_t* e) {
    if (zip_error_system_type(e) == ZIP_ET_SYS)
        return reason_text(std::error_code(zip_error_code_system(e), std::generic_category()));
    return "압축 파일 처리 오류 " + std::to_string(zip_error_code_zip(e));
}

std::string zip_message(zip_t* za) { return zip_reason(zip_get_error(za)); }

// Reads one part of the open archive.
std::string read_part(zip_t* za, zip_uint64_t index, zip_stat_t& st, const fs::path& target) {
    if (zip_stat_index(za, index, 0, &st) != 0) fail(target, zip_message(za));
    std::string data(static_cast<std::size_t>(st.size), '\0');
    zip_file_t* part = zip_fopen_index(za, index, 0);
    if (!part) fail(target, zip_message(za));
    const zip_int64_t got = zip_fread(part, data.data(), st.size);
    zip_fclose(part);
    if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) fail(target, zip_message(za));
    return data;
}

// Rewrites the workbook and styles parts of the archive libxlsxwriter wrote (`bytes`)
// and gives the archive; libzip copies every other entry with its compressed bytes.
std::string finish_parts(const std::string& bytes, const fs::path& target) {
    zip_error_t err;
    zip_error_init(&err);
    // libzip owns the bytes it rewrites in place: writing the new archive shares the
    // unchanged front of the old one, and that memory is freed with the new archive.
    void* copy = std::malloc(bytes.size() ? bytes.size() : 1);
    if (!copy) throw std::bad_alloc();
    if (!bytes.empty()) std::memcpy(copy, bytes.data(), bytes.size());
    std::unique_ptr<zip_source_t, void (*)(zip_source_t*)> out(zip_source_buffer_create(copy, bytes.size(), 1, &err),
                                                               zip_source_free);
    if (!out) {
        std::free(copy);
        std::string why = zip_reason(&err);
        zip_error_fini(&err);
        fail(target, why);
    }
    zip_source_keep(out.get());  // still ours after zip_close writes the new archive into it
    zip_t* za = zip_open_from_source(out.get(), 0, &err);
    if (!za) {
        zip_source_free(out.get());  // the reference the failed open did not take
        std::string why = zip_reason(&err);
        zip_error_fini(&err);
        fail(target, why);
    }
    zip_error_fini(&err);
    std::unique_ptr<zip_t, void (*)(zip_t*)> guard(za, zip_discard);

    struct Edit {
        std::string name;
        std::string (*apply)(std::string_view);
        std::string result;  // must outlive zip_close, which reads it
    };
    std::vector<Edit> edits = {{WORKBOOK_PART, with_calc_properties, {}}, {STYLES_PART, with_hangul_charset, {}}};
    for (Edit& edit : edits) {
        const zip_int64_t index = zip_name_locate(za, edit.name.c_str(), 0);
        if (index < 0) fail(target, zip_message(za));
        const auto i = static_cast<zip_uint64_t>(index);
        zip_stat_t st;
        edit.result = edit.apply(read_part(za, i, st, target));
        zip_source_t* src = zip_source_buffer(za, edit.result.data(), edit.result.size(), 0);
        if (!src) fail(target, zip_message(za));
        if (zip_file_replace(za, i, src, ZIP_FL_ENC_UTF_8) != 0) {
            zip_source_free(src);
            fail(target, zip_message(za));
        }
        // The same time stamp and method as the parts beside it.
        zip_file_set_mtime(za, i, st.mtime, 0);
        zip_set_file_compression(za, i, ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(za) != 0) fail(target, zip_message(za));
    guard.release();
    std::optional<std::string> archive = zip_memory::bytes_of(out.get());
    if (!archive) fail(target, "압축 파일 처리 오류");
    return std::move(*archive);
}

}  // namespace

namespace {

// White space as the XML writer may put it between attributes.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The length of ` name = "value"` (or 'value') at `at` when its name is one of `names`, else 0.
std::size_t attribute_length(std::string_view s, std::size_t at, std::initializer_list<std::string_view> names) {
    std::size_t i = at;
    while (i < s.size() && is_space(s[i])) ++i;
    if (i == at) return 0;
    const std::string_view rest = s.substr(i);
    const auto name = std::find_if(names.begin(), names.end(), [&](std::string_view n) { return rest.starts_with(n); });
    if (name == names.end()) return 0;
    i += name->size();
    while (i < s.size() && is_space(s[i])) ++i;
    if (i == s.size() || s[i] != '=') return 0;
    ++i;
    while (i < s.size() && is_space(s[i])) ++i;
    if (i == s.size() || (s[i] != '"' && s[i] != '\'')) return 0;
    const std::size_t end = s.find(s[i], i + 1);
    return end == std::string_view::npos ? 0 : end + 1 - at;
}

}  // namespace

std::string with_calc_properties(std::string_view workbook_xml) {
    std::string xml(workbook_xml);
    const std::size_t start = xml.find("<calcPr");
    const std::size_t close = start == std::string::npos ? start : xml.find('>', start);
    if (close == std::string::npos) throw std::runtime_error("엑셀 통합 문서에 계산 설정(calcPr)이 없습니다");
    const bool empty_element = xml[close - 1] == '/';
    const std::string given = xml.substr(start + 7, close - (empty_element ? 1 : 0) - (start + 7));
    // The given attributes without the three that are set here.
    std::string attributes;
    for (std::size_t i = 0; i < given.size();) {
        const std::size_t ours = attribute_length(given, i, {"fullCalcOnLoad", "forceFullCalc", "calcMode"});
        if (ours) {
            i += ours;
        } else {
            attributes += given[i++];
        }
    }
    while (!attributes.empty() && (attributes.back() == ' ' || attributes.back() == '\t' || attributes.back() == '\n'))
        attributes.pop_back();
    const std::string element =
        "<calcPr" + attributes + R"( calcMode="auto" fullCalcOnLoad="1" forceFullCalc="1")" + (empty_element ? "/>" : ">");
    xml.replace(start, close + 1 - start, element);
    return xml;
}

std::string with_hangul_charset(std::string_view styles_xml) {
    constexpr std::string_view font = R"(<name val="돋움"/><family val=")", charset = R"(<charset val="129"/>)";
    std::string xml;
    xml.reserve(styles_xml.size() + 256);
    std::size_t done = 0;
    for (std::size_t at = styles_xml.find(font); at != std::string_view::npos; at = styles_xml.find(font, at + 1)) {
        std::size_t i = at + font.size();
        const std::size_t digits = i;
        while (i < styles_xml.size() && styles_xml[i] >= '0' && styles_xml[i] <= '9') ++i;
        if (i == digits || styles_xml.substr(i, 3) != R"("/>)") continue;
        i += 3;
        if (styles_xml.substr(i).starts_with("<charset")) continue;
        xml.append(styles_xml.substr(done, i - done));
        xml.append(charset);
        done = i;
    }
    xml.append(styles_xml.substr(done));
    return xml;
}

namespace {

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

void save(const fs::path& target, const std::function<void(lxw_workbook*)>& build, bool streamed) {
    create_parents(target);
    const Cleanup temporary{temporary_beside(target)};
    // libxlsxwriter tells of a file it cannot create on the standard error, in English:
    // create it first, so that a folder without room or rights is told in our words.
    {
        errno = 0;
        std::ofstream probe(temporary.path, std::ios::binary);
        if (!probe) fail(target, reason_text(std::error_code(errno ? errno : EACCES, std::generic_category())));
    }
    settle_heap();

    // A streamed workbook keeps its rows in temporary files in the target's folder, which
    // the probe above showed to be writable (the system's may be small or in memory). On
    // Windows the system's folder: the library opens that one by a narrow, non-UTF-8 name.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
#ifndef _WIN32
    std::string folder = path_text(temporary.path.parent_path());
    if (!folder.empty()) options.tmpdir = folder.data();
#endif
    lxw_workbook* wb = streamed ? workbook_new_opt(path_text(temporary.path).c_str(), &options)
                                : workbook_new(path_text(temporary.path).c_str());
    if (!wb) fail(target, "메모리가 부족합니다");
    try {
        build(wb);
    } catch (...) {
        lxw_workbook_free(wb);
        throw;
    }
    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR) fail(target, reason(err));

    try {
        write_file_atomically(target, finish_parts(read_file(temporary.path), target));
    } catch (const fs::filesystem_error& e) {
        fail(target, reason_text(e.code()));
    }
}

}  // namespace kelvo::exports::workbook::detail
