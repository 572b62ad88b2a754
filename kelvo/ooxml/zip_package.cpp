#include "kelvo/ooxml/zip_package.h"

#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <optional>

#include <zip.h>

#include "kelvo/atomic_file.h"
#include "kelvo/ooxml/errors.h"
#include "kelvo/paths.h"

namespace kelvo::ooxml::zip_package {

namespace {

struct CloseArchive {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using Archive = std::unique_ptr<zip_t, CloseArchive>;

struct CloseFile {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
struct FreeSource {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};
using Source = std::unique_ptr<zip_source_t, FreeSource>;

[[noreturn]] void unreadable(std::string_view label) {
    throw InvalidContentError(std::string(label) + ": 손상되었거나 ZIP 형식이 아닌 파일이라 읽을 수 없습니다");
}

std::vector<ExtraField> extra_fields(zip_t* z, zip_uint64_t i, zip_flags_t where) {
    std::vector<ExtraField> out;
    const zip_int16_t n = zip_file_extra_fields_count(z, i, where);
    for (zip_int16_t k = 0; k < n; ++k) {
        zip_uint16_t id = 0, len = 0;
        const zip_uint8_t* d = zip_file_extra_field_get(z, i, static_cast<zip_uint16_t>(k), &id, &len, where);
        if (!d && len) continue;
        out.push_back({id, std::string(reinterpret_cast<const char*>(d), len)});
    }
    return out;
}

[[noreturn]] void write_failed(zip_t* z) {
    throw std::runtime_error("ZIP 패키지를 만들지 못했습니다 (압축 파일 처리 오류 " +
                             std::to_string(z ? zip_error_code_zip(zip_get_error(z)) : 0) + ")");
}

// Everything `source` holds (after zip_close wrote an archive into it), or nothing when it
// cannot be read.
std::optional<std::string> bytes_of(zip_source_t* source) {
    if (zip_source_open(source) != 0) return std::nullopt;
    std::string bytes;
    zip_stat_t st;
    if (zip_source_stat(source, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) bytes.reserve(static_cast<std::size_t>(st.size));
    char buf[1 << 16];
    for (;;) {
        const zip_int64_t r = zip_source_read(source, buf, sizeof buf);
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

// Templates read before, by their bytes (a few per thread: the forms of one run).
struct ReadTemplate {
    std::string bytes;
    std::shared_ptr<const Package> pkg;
};
constexpr std::size_t KEPT_TEMPLATES = 8;

// Entries deflated before, kept as an entry of the archive they were written into, so that an
// unchanged template part is copied compressed instead of deflated again (even a small part:
// starting a deflate stream alone costs more than the copy). Deflating the same bytes at the
// same level gives the same bytes, so the archive does not change.
struct Deflated {
    std::string name, data;
    std::shared_ptr<const std::string> archive_bytes;  // what `archive` reads
    std::shared_ptr<zip_t> archive;                     // read-only, over archive_bytes
    zip_uint64_t index = 0;
};
constexpr std::size_t DEFLATED_KEPT_BYTES = 16 * 1024 * 1024;

// What the process keeps, behind one lock: a kept archive is read while a package is written.
// Never destroyed, so that no thread or exit handler finds it gone (and a thread-local copy
// per worker crashed at thread exit on Windows).
struct Kept {
    std::mutex lock;
    std::deque<ReadTemplate> templates;
    std::deque<Deflated> deflated;
};
Kept& kept() {
    static Kept* const k = new Kept;
    return *k;
}

// The data an entry is written with: its own or the replacement for its name.
std::string_view data_of(const Entry& e, const Replacements& replaced) {
    for (const auto& [name, data] : replaced)
        if (name == e.name) return data;
    return e.data;
}

const Deflated* deflated_before(const Entry& e, std::string_view data) {
    if (e.method == ZIP_CM_STORE) return nullptr;
    for (const Deflated& d : kept().deflated)
        if (d.name == e.name && d.data == data) return &d;
    return nullptr;
}

// Keeps the deflated entries of a package just written in `bytes` (best effort: a
// failure only means the next write deflates them again).
void keep_deflated(const Package& pkg, const Replacements& replaced, const std::string& bytes) {
    std::vector<std::size_t> fresh;
    for (std::size_t i = 0; i < pkg.entries.size(); ++i) {
        const Entry& e = pkg.entries[i];
        if (e.method != ZIP_CM_STORE && !deflated_before(e, data_of(e, replaced))) fresh.push_back(i);
    }
    if (fresh.empty()) return;
    auto owned = std::make_shared<const std::string>(bytes);
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(owned->data(), owned->size(), 0, &err);
    zip_t* raw = src ? zip_open_from_source(src, ZIP_RDONLY, &err) : nullptr;
    zip_error_fini(&err);
    if (!raw) {
        if (src) zip_source_free(src);
        return;
    }
    std::shared_ptr<zip_t> archive(raw, zip_discard);
    auto& deflated = kept().deflated;
    for (std::size_t i : fresh) {
        const Entry& e = pkg.entries[i];
        deflated.push_back({e.name, std::string(data_of(e, replaced)), owned, archive, static_cast<zip_uint64_t>(i)});
    }
    std::size_t size = 0;
    for (const Deflated& d : deflated) size += d.data.size();
    while (size > DEFLATED_KEPT_BYTES && deflated.size() > 1) {
        size -= deflated.front().data.size();
        deflated.pop_front();
    }
}

}  // namespace

MemoryArchive::MemoryArchive() {
    zip_error_t err;
    zip_error_init(&err);
    out_ = zip_source_buffer_create(nullptr, 0, 0, &err);
    zip_error_fini(&err);
    if (!out_) throw std::bad_alloc();
    zip_source_keep(out_);  // still ours after zip_close
    zip_error_init(&err);
    archive_ = zip_open_from_source(out_, ZIP_TRUNCATE, &err);
    zip_error_fini(&err);
    if (!archive_) {
        zip_source_free(out_);  // the reference the failed open did not take
        zip_source_free(out_);  // ours
        write_failed(nullptr);
    }
}

MemoryArchive::~MemoryArchive() {
    if (archive_) zip_discard(archive_);
    zip_source_free(out_);
}

std::string MemoryArchive::finish() {
    if (zip_close(archive_) != 0) write_failed(archive_);
    archive_ = nullptr;  // closed
    std::optional<std::string> bytes = bytes_of(out_);
    if (!bytes) write_failed(nullptr);
    return std::move(*bytes);
}

Entry* Package::find(std::string_view name) {
    for (auto& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

const Entry* Package::find(std::string_view name) const { return const_cast<Package*>(this)->find(name); }

Package from_bytes(std::string_view bytes, std::string_view label) {
    if (bytes.empty()) unreadable(label);  // libzip would take it for a new, empty archive
    zip_error_t err;
    zip_error_init(&err);
    Source src(zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err));
    zip_error_fini(&err);
    if (!src) throw std::bad_alloc();
    zip_error_init(&err);
    // CHECKCONS: a truncated or patched archive is refused instead of half read.
    Archive z(zip_open_from_source(src.get(), ZIP_RDONLY | ZIP_CHECKCONS, &err));
    zip_error_fini(&err);
    if (!z) unreadable(label);
    src.release();  // the archive owns it now

    Package pkg;
    int clen = 0;
    if (const char* c = zip_get_archive_comment(z.get(), &clen, ZIP_FL_ENC_RAW)) pkg.comment.assign(c, static_cast<size_t>(clen));
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t k = 0; k < n; ++k) {
        const auto i = static_cast<zip_uint64_t>(k);
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z.get(), i, ZIP_FL_ENC_RAW, &st) != 0) unreadable(label);
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            throw InvalidContentError(std::string(label) + ": 암호가 걸린 항목이 있어 읽을 수 없습니다");
        Entry e;
        e.name = st.name;
        e.mtime = st.mtime;
        e.method = static_cast<std::int32_t>(st.comp_method);
        zip_file_get_external_attributes(z.get(), i, 0, &e.opsys, &e.attributes);
        zip_uint32_t cl = 0;
        if (const char* c = zip_file_get_comment(z.get(), i, &cl, ZIP_FL_ENC_RAW)) e.comment.assign(c, cl);
        e.local_extra = extra_fields(z.get(), i, ZIP_FL_LOCAL);
        e.central_extra = extra_fields(z.get(), i, ZIP_FL_CENTRAL);
        if (!(st.valid & ZIP_STAT_SIZE) || st.size > bytes.size() * 1032 + 1024) unreadable(label);  // beyond deflate's ratio
        std::unique_ptr<zip_file_t, CloseFile> f(zip_fopen_index(z.get(), i, 0));
        if (!f) unreadable(label);
        e.data.resize(static_cast<size_t>(st.size));
        zip_uint64_t done = 0;
        while (done < st.size) {
            const zip_int64_t r = zip_fread(f.get(), e.data.data() + done, st.size - done);
            if (r <= 0) unreadable(label);
            done += static_cast<zip_uint64_t>(r);
        }
        char extra;
        if (zip_fread(f.get(), &extra, 1) != 0) unreadable(label);  // size or checksum disagrees
        pkg.entries.push_back(std::move(e));
    }
    return pkg;
}

Package read(const std::filesystem::path& path) { return from_bytes(kelvo::read_file(path), path_text(path)); }

std::shared_ptr<const Package> shared_template_bytes(std::string_view bytes, std::string_view label) {
    {
        const std::lock_guard guard(kept().lock);
        for (const ReadTemplate& t : kept().templates)
            if (t.bytes == bytes) return t.pkg;
    }
    auto pkg = std::make_shared<const Package>(from_bytes(bytes, label));
    const std::lock_guard guard(kept().lock);
    auto& templates = kept().templates;
    templates.push_back({std::string(bytes), pkg});
    if (templates.size() > KEPT_TEMPLATES) templates.pop_front();
    return pkg;
}

Package from_template_bytes(std::string_view bytes, std::string_view label) { return *shared_template_bytes(bytes, label); }

namespace detail {
void forget_kept() {
    const std::lock_guard guard(kept().lock);
    kept().templates.clear();
    kept().deflated.clear();
}
}  // namespace detail

std::string to_bytes(const Package& pkg) { return to_bytes(pkg, {}); }

std::string to_bytes(const Package& pkg, const Replacements& replaced) {
    const std::lock_guard guard(kept().lock);
    MemoryArchive out;
    zip_t* const z = out.handle();
    for (const Entry& e : pkg.entries) {
        // The data stay in `pkg`, and a kept archive in `deflated`, until finish() below reads them.
        const std::string_view data = data_of(e, replaced);
        const Deflated* before = deflated_before(e, data);
        zip_source_t* s = before ? zip_source_zip(z, before->archive.get(), before->index, 0, 0, -1)
                                 : zip_source_buffer(z, data.data(), data.size(), 0);
        if (!s) write_failed(z);
        const zip_int64_t idx = zip_file_add(z, e.name.c_str(), s, ZIP_FL_ENC_GUESS);
        if (idx < 0) {
            zip_source_free(s);
            write_failed(z);
        }
        const auto i = static_cast<zip_uint64_t>(idx);
        // Stored stays stored; any compressed entry is deflated again at the default level.
        const zip_int32_t method = e.method == ZIP_CM_STORE ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
        bool ok = zip_set_file_compression(z, i, method, 0) == 0 && zip_file_set_mtime(z, i, e.mtime, 0) == 0 &&
                  zip_file_set_external_attributes(z, i, 0, e.opsys, e.attributes) == 0;
        if (ok && !e.comment.empty())
            ok = zip_file_set_comment(z, i, e.comment.data(), static_cast<zip_uint16_t>(e.comment.size()), ZIP_FL_ENC_RAW) == 0;
        for (const auto* list : {&e.local_extra, &e.central_extra}) {
            const zip_flags_t where = list == &e.local_extra ? ZIP_FL_LOCAL : ZIP_FL_CENTRAL;
            for (const ExtraField& f : *list)
                ok = ok && zip_file_extra_field_set(z, i, f.id, ZIP_EXTRA_FIELD_NEW,
                                                    reinterpret_cast<const zip_uint8_t*>(f.data.data()),
                                                    static_cast<zip_uint16_t>(f.data.size()), where) == 0;
        }
        if (!ok) write_failed(z);
    }
    if (!pkg.comment.empty() &&
        zip_set_archive_comment(z, pkg.comment.data(), static_cast<zip_uint16_t>(pkg.comment.size())) != 0)
        write_failed(z);
    std::string bytes = out.finish();
    keep_deflated(pkg, replaced, bytes);
    return bytes;
}

void write(const std::filesystem::path& target, const Package& pkg) { kelvo::write_file_atomically(target, to_bytes(pkg)); }

void write(const std::filesystem::path& target, const Package& pkg, const Replacements& replaced) {
    kelvo::write_file_atomically(target, to_bytes(pkg, replaced));
}

}  // namespace kelvo::ooxml::zip_package
