// Rewriting a template package: everything but the section and the preview carries over.
#include <zip.h>

#include <ctime>
#include <fstream>
#include <memory>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "kelvo/atomic_file.h"
#include "kelvo/ooxml/errors.h"
#include "kelvo/ooxml/hwpx_edit.h"
#include "kelvo/ooxml/zip_package.h"
#include "tests/export/hwpx_test_support.h"

namespace {

using namespace kelvo_test;
namespace zip_package = kelvo::ooxml::zip_package;

// An entry of a package the test writes with libzip directly (make_package).
struct LibzipEntry {
    std::string name;
    std::string data;
    zip_int32_t method;
    // Left empty, no comment is set on the entry.
    std::string comment;
};

// Turns local calendar fields into a time, since ZIP entries store local time without a zone. The
// tm fields count years from 1900 and months from 0, and tm_isdst = -1 lets mktime decide on
// daylight saving.
std::time_t local_time(int y, int mo, int d, int h, int mi, int s) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// Writes a package with libzip directly, so the test does not rely on our own writer.
void make_package(const fs::path& path, const std::vector<LibzipEntry>& entries) {
    int err = 0;
    // ZIP_TRUNCATE lets a test write a second package over the same path, as the rewrite loop and
    // the template test do.
    zip_t* z = zip_open(path.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (size_t k = 0; k < entries.size(); ++k) {
        const LibzipEntry& s = entries[k];
        // The final 0 means libzip neither copies nor frees the buffer. It reads the data only in
        // zip_close, so entries must stay alive and unchanged until then.
        zip_source_t* src = zip_source_buffer(z, s.data.data(), s.data.size(), 0);
        const zip_int64_t i = zip_file_add(z, s.name.c_str(), src, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(i, 0);
        zip_set_file_compression(z, i, s.method, 0);
        // ZIP times have a resolution of two seconds, so the steps are even: entry 0 gets second
        // 10, entry 3 gets 16. Each entry differs, which exposes times that end up on the wrong
        // entry.
        zip_file_set_mtime(z, i, local_time(2024, 5, 6, 7, 8, 10 + 2 * static_cast<int>(k)), 0);
        // The Unix mode sits in the upper 16 bits of the attributes. Adding k makes it differ from
        // entry to entry, 0100640 for the first and 0100641 for the second.
        zip_file_set_external_attributes(z, i, 0, ZIP_OPSYS_UNIX, (0100640u + k) << 16);
        if (!s.comment.empty())
            zip_file_set_comment(z, i, s.comment.data(), static_cast<zip_uint16_t>(s.comment.size()), 0);
        // Two bytes naming the entry, "x3" for entry 3. The single digit holds for at most ten
        // entries.
        const zip_uint8_t ef[] = {'x', static_cast<zip_uint8_t>('0' + k)};
        // One field goes only into the local header and the other only into the central directory,
        // so a rewrite that mixes up or merges the two lists is noticed.
        zip_file_extra_field_set(z, i, 0xCAFE, ZIP_EXTRA_FIELD_NEW, ef, 2, ZIP_FL_LOCAL);
        zip_file_extra_field_set(z, i, 0xBEEF, ZIP_EXTRA_FIELD_NEW, ef, 2, ZIP_FL_CENTRAL);
    }
    zip_set_archive_comment(z, "archive note", 12);
    // The archive is written here; until this call the entries are only queued.
    ASSERT_EQ(zip_close(z), 0);
}

// 7919 is odd, so any 256 bytes in a row hold every byte value once, NUL included. Data treated as
// text on its way through would come out changed.
std::string binary_data() {
    std::string s;
    for (int i = 0; i < 3000; ++i) s.push_back(static_cast<char>((i * 7919) % 256));
    return s;
}

std::vector<LibzipEntry> template_entries(bool with_preview) {
    std::vector<LibzipEntry> out = {
        {"mimetype", "application/hwp+zip", ZIP_CM_STORE, ""},
        {"version.xml", "<v/>", ZIP_CM_STORE, ""},
        {"Contents/header.xml", "<head>" + std::string(500, ' ') + "</head>", ZIP_CM_DEFLATE, "머리"},
        {"BinData/image1.bin", binary_data(), ZIP_CM_STORE, ""},
        {"Contents/section0.xml", "<old/>", ZIP_CM_DEFLATE, ""},
        {"Preview/PrvText.txt", "old preview", ZIP_CM_DEFLATE, ""},
        {"settings.xml", "<s/>", ZIP_CM_DEFLATE, "set"},
    };
    // Position 5 is the preview text, so the order of the list above matters; the last test
    // likewise relies on mimetype being entry 0.
    if (!with_preview) out.erase(out.begin() + 5);
    // Another compression method comes back deflated.
    if (zip_compression_method_supported(ZIP_CM_BZIP2, 1))
        out.push_back({"Contents/extra.xml", "<e>" + std::string(300, 'x') + "</e>", ZIP_CM_BZIP2, ""});
    return out;
}

TEST(PackageRewrite, KeepsEveryEntryButTheSectionAndPreview) {
    const fs::path dir = scratch_dir("rewrite");
    for (bool with_preview : {true, false}) {
        const fs::path source = dir / "source.hwpx";
        // Neither folder exists yet, so the write has to create both. They are removed at the end
        // of the loop so that the second pass starts the same way.
        const fs::path target = dir / "out" / "deeper" / "filled.hwpx";
        const auto entries = template_entries(with_preview);
        make_package(source, entries);
        const zip_package::Package before = zip_package::read(source);

        ASSERT_EQ(hc::write_filled_hwpx(source, target, "<new>새 본문</new>", "미리보기\n"), target);
        const zip_package::Package after = zip_package::read(target);

        // Without a preview entry in the source, the preview text passed in must be dropped and
        // not added as a new entry.
        ASSERT_EQ(after.entries.size(), entries.size()) << "no entry added or lost";
        EXPECT_EQ(after.comment, "archive note");
        for (size_t i = 0; i < entries.size(); ++i) {
            const zip_package::Entry& a = after.entries[i];
            // Times, attributes and extra fields are compared with what our reader found in the
            // source, while names, methods and comments are compared with the list handed to
            // libzip.
            zip_package::Entry expected = before.entries[i];
            if (a.name == "Contents/section0.xml") expected.data = "<new>새 본문</new>";
            if (a.name == "Preview/PrvText.txt") expected.data = "미리보기\n";
            EXPECT_EQ(a.name, entries[i].name);
            EXPECT_EQ(a.method, entries[i].method == ZIP_CM_STORE ? ZIP_CM_STORE : ZIP_CM_DEFLATE) << a.name;
            EXPECT_EQ(a.data, expected.data) << a.name;
            EXPECT_EQ(a.mtime, expected.mtime) << a.name;
            EXPECT_EQ(a.opsys, expected.opsys) << a.name;
            EXPECT_EQ(a.attributes, expected.attributes) << a.name;
            EXPECT_EQ(a.comment, entries[i].comment) << a.name;
            EXPECT_EQ(a.local_extra, expected.local_extra) << a.name;
            EXPECT_EQ(a.central_extra, expected.central_extra) << a.name;
            // Comparing the two readings would also succeed if the reader lost the extra fields
            // both times; the count rules that out.
            EXPECT_EQ(a.local_extra.size(), 1u) << a.name;
        }
        // mimetype is the first local header, stored: its text starts at byte 38 when the
        // entry has no extra field, as readers expect; ours carries the test's extra field.
        const std::string bytes = kelvo::read_file(target);
        EXPECT_EQ(bytes.substr(0, 4), "PK\x03\x04");
        EXPECT_EQ(bytes.substr(30, 8), "mimetype");
        // A local header has 30 fixed bytes, then the name, 8 bytes here. The extra field adds 6
        // more: two for its id, two for its length and two of data. The text therefore starts at
        // byte 44.
        EXPECT_EQ(bytes.substr(38 + 6, 19), "application/hwp+zip");
        fs::remove_all(dir / "out");
    }
}

TEST(PackageRewrite, ReplacesAnExistingTargetAndLeavesNothingBehindOnFailure) {
    const fs::path dir = scratch_dir("replace");
    const fs::path source = dir / "source.hwpx";
    make_package(source, template_entries(true));
    const fs::path target = dir / "filled.hwpx";
    kelvo::write_file_atomically(target, "old content");

    hc::write_filled_hwpx(source, target, "<a/>", "p");
    EXPECT_EQ(zip_package::read(target).find("Contents/section0.xml")->data, "<a/>");

    // A target that cannot be replaced (a folder of that name): the error reaches the
    // caller and no temporary file stays in the folder.
    fs::create_directory(dir / "taken.hwpx");
    // A file cannot be renamed onto a folder, even an empty one, so the failure comes when the
    // finished file should take its place.
    EXPECT_THROW(hc::write_filled_hwpx(source, dir / "taken.hwpx", "<a/>", "p"), fs::filesystem_error);
    EXPECT_EQ(file_names(dir), (std::vector<std::string>{"filled.hwpx", "source.hwpx", "taken.hwpx"}));
}

TEST(PackageRewrite, UnreadableTemplatesGiveKoreanMessages) {
    const fs::path dir = scratch_dir("unreadable");
    make_package(dir / "good.hwpx", template_entries(true));
    const std::string good = kelvo::read_file(dir / "good.hwpx");
    // The central directory stands at the end of a ZIP file, so the first half has lost it.
    kelvo::write_file_atomically(dir / "truncated.hwpx", good.substr(0, good.size() / 2));
    kelvo::write_file_atomically(dir / "text.hwpx", "근로계약서");
    kelvo::write_file_atomically(dir / "empty.hwpx", "");
    // One data byte changed: the checksum no longer holds.
    std::string patched = good;
    // Works because mimetype is stored uncompressed, which leaves its text readable in the file.
    // Overwriting one byte keeps sizes and offsets right, so only the checksum can give the damage
    // away.
    patched[patched.find("application/hwp+zip")] = 'A';
    kelvo::write_file_atomically(dir / "patched.hwpx", patched);

    for (const char* name : {"truncated.hwpx", "text.hwpx", "empty.hwpx", "patched.hwpx"}) {
        const fs::path p = dir / name;
        EXPECT_EQ(message_of([&] { hc::read_template(p); }),
                  "HWPX 원본 " + p.string() + ": 손상되었거나 ZIP 형식이 아닌 파일이라 읽을 수 없습니다")
            << name;
        // Reads the same damaged file a second time: the failure has to repeat and must not be
        // replaced by a kept result.
        EXPECT_THROW(hc::read_template(p), kelvo::ooxml::InvalidContentError);
    }
    // A folder given as the template is reported as missing, not as damaged.
    for (const fs::path& p : {dir / "missing.hwpx", dir}) {
        EXPECT_EQ(message_of([&] { hc::read_template(p); }), "HWPX 원본을 찾을 수 없습니다: " + p.string());
        EXPECT_THROW(hc::read_template(p), kelvo::ooxml::MissingFileError);
    }
}

// Writing the same large parts again takes their compressed bytes from the first write: the
// archive must come out byte for byte as a fresh writer (another thread) makes it.
TEST(PackageRewrite, PartsWrittenAgainGiveTheSameArchive) {
    // The fixed seed gives the same text on every run and platform, since the standard defines the
    // output of mt19937. Eight letters carry three bits each, so deflate can shrink the text but
    // not collapse it.
    std::mt19937 random(7);
    std::string big;  // compresses, but not to nothing
    for (int i = 0; i < 60000; ++i) big += static_cast<char>('a' + random() % 8);
    zip_package::Package pkg;
    // The same large text goes into two deflated entries and a stored one, so kept bytes have to
    // suit the method as well as the content.
    for (auto [name, method] : {std::pair{"mimetype", ZIP_CM_STORE}, {"Contents/header.xml", ZIP_CM_DEFLATE},
                                {"Contents/section0.xml", ZIP_CM_DEFLATE}, {"stored.bin", ZIP_CM_STORE},
                                {"settings.xml", ZIP_CM_DEFLATE}}) {
        zip_package::Entry e;
        e.name = name;
        e.method = method;
        e.data = std::string(name) == "mimetype"       ? "application/hwp+zip"
                 : std::string(name) == "settings.xml" ? "<settings><small/></settings>"
                                                       : big;
        e.mtime = local_time(2024, 5, 6, 7, 8, 10);
        e.opsys = ZIP_OPSYS_UNIX;
        e.attributes = 0100644u << 16;
        e.local_extra = {{0xCAFE, "x1"}};
        e.central_extra = {{0xBEEF, "y2"}};
        pkg.entries.push_back(e);
    }
    pkg.comment = "note";
    // Forgets the kept compressed bytes first, so the archive is deflated from nothing and can
    // serve as the reference.
    auto fresh = [](const zip_package::Package& p) {
        zip_package::detail::forget_kept();
        return zip_package::to_bytes(p);
    };

    const std::string first = fresh(pkg);
    // The call above has filled the store, so this one can take its bytes from there; the next
    // line compresses again from an empty store.
    EXPECT_EQ(zip_package::to_bytes(pkg), first);
    EXPECT_EQ(fresh(pkg), first);
    // One part changed: it is deflated anew, the unchanged one still copied.
    pkg.entries[2].data[100] = 'z';
    // Has to run before fresh(), which would throw away the bytes kept from the unchanged package
    // and leave nothing to mix with the new part.
    const std::string changed = zip_package::to_bytes(pkg);
    EXPECT_EQ(changed, fresh(pkg));
    // Writers on several threads at once share what is kept.
    std::vector<std::string> parallel(4);
    std::vector<std::thread> writers;
    // Each thread fills its own string and only reads pkg. The vector already has its four
    // elements and does not grow, so the references stay valid until the joins.
    for (std::string& out : parallel) writers.emplace_back([&] { out = zip_package::to_bytes(pkg); });
    for (std::thread& w : writers) w.join();
    for (const std::string& out : parallel) EXPECT_EQ(out, changed);
    EXPECT_EQ(zip_package::from_bytes(changed, "t").find("Contents/section0.xml")->data, pkg.entries[2].data);
    // Compares the whole package after a round trip. The entry time survives because its seconds
    // are even.
    EXPECT_EQ(zip_package::from_bytes(changed, "t"), pkg);
}

// A template read again gives the same package; a changed file is read anew.
TEST(PackageRewrite, TemplatesReadAgainFollowTheirBytes) {
    const fs::path dir = scratch_dir("template_again");
    const fs::path source = dir / "source.hwpx";
    make_package(source, template_entries(true));
    const zip_package::Package once = hc::read_template(source);
    EXPECT_EQ(hc::read_template(source), once);
    EXPECT_EQ(once, zip_package::read(source));
    auto entries = template_entries(true);
    // One more byte in the first entry, at the same path and with the same entry times: a reader
    // that went by the path alone would return the old package.
    entries[0].data += " ";
    make_package(source, entries);
    EXPECT_EQ(hc::read_template(source), zip_package::read(source));
    // Makes sure the two files really differ for the reader; otherwise the check above would prove
    // nothing.
    EXPECT_NE(hc::read_template(source), once);
}

}  // namespace
