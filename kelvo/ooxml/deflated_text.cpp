/*
 * Compresses text as it arrives and later plays it back inflated to libzip, between two plain
 * pieces of text. Appending feeds zlib and collects its output in a string; finishing closes the
 * stream, and only then can a source be built on it. From there libzip drives the work through one
 * callback, which opens, reads and finally frees a state that only views the three texts.
 */
#include "kelvo/ooxml/deflated_text.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include <zlib.h>

namespace kelvo::ooxml::zip_package {

// Defined here so that the header needs no zlib. zlib's state points back to its z_stream, so the
// struct sits on the heap and must not move once initialised.
struct DeflatedText::Stream {
    z_stream z{};
};

namespace {

// The fastest level: the text is deflated again, properly, when it is zipped.
constexpr int KEEP_LEVEL = 1;

[[noreturn]] void failed() { throw std::runtime_error("압축 파일 처리 오류"); }

}  // namespace

DeflatedText::DeflatedText() : stream_(std::make_unique<Stream>()) {
    // When this throws, the destructor does not run, so deflateEnd is not called on a stream that
    // was never set up.
    if (deflateInit(&stream_->z, KEEP_LEVEL) != Z_OK) throw std::bad_alloc();
}

DeflatedText::~DeflatedText() { deflateEnd(&stream_->z); }

// A completely filled buffer may mean that more output is waiting, so the loop ends at the first
// round that leaves room. For 40000 bytes of output the rounds give 16384, 16384 and 7232.
void DeflatedText::deflate_into(int flush) {
    z_stream& z = stream_->z;
    char buf[1 << 14];
    do {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        const int r = deflate(&z, flush);
        // Z_BUF_ERROR is no failure here: it comes when the round before filled the buffer exactly
        // and nothing is left to do.
        if (r == Z_STREAM_ERROR) failed();
        deflated_.append(buf, sizeof buf - z.avail_out);
    } while (z.avail_out == 0 || (flush == Z_FINISH && z.avail_in != 0));
}

void DeflatedText::append(std::string_view text) {
    if (finished_) failed();
    size_ += text.size();
    z_stream& z = stream_->z;
    while (!text.empty()) {
        // avail_in is a uInt, so long text goes in pieces of at most 1 GiB: 2.5 GiB takes three
        // rounds. Each piece is used up before the next, and `text` is not needed after the call.
        const auto piece = static_cast<uInt>(std::min<std::size_t>(text.size(), 1u << 30));
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
        z.avail_in = piece;
        deflate_into(Z_NO_FLUSH);
        text.remove_prefix(piece);
    }
}

// A second call does nothing. If deflating throws, the text stays unfinished and spliced_source
// refuses it.
void DeflatedText::finish() {
    if (finished_) return;
    z_stream& z = stream_->z;
    z.next_in = nullptr;
    z.avail_in = 0;
    deflate_into(Z_FINISH);
    finished_ = true;
    deflated_.shrink_to_fit();
}

namespace {

// What libzip reads through the source: the head, the body inflated, the tail.
struct Splice {
    std::string_view head, deflated, tail;
    std::uint64_t size = 0;
    z_stream z{};
    bool inflating = false;
    std::size_t at = 0;  // in head, then (after the body) in tail
    int part = 0;        // 0 head, 1 body, 2 tail
    zip_error_t error;

    void close() {
        if (inflating) inflateEnd(&z);
        inflating = false;
    }
    // Starts again from the head each time, so the source can be opened more than once; close
    // first releases an inflate state left from before.
    bool open() {
        close();
        z = z_stream{};
        if (inflateInit(&z) != Z_OK) return false;
        inflating = true;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
        z.avail_in = static_cast<uInt>(deflated.size());
        at = 0;
        part = 0;
        return true;
    }
    zip_int64_t read(char* out, std::size_t n);
};

// Fills `out` across the borders of the parts. With a head of 10, a body of 100 and a tail of 5,
// reads of 64 give 10 + 54, then 46 + 5, then 0 for the end.
zip_int64_t Splice::read(char* out, std::size_t n) {
    std::size_t done = 0;
    while (done < n && part < 3) {
        if (part != 1) {
            const std::string_view text = part == 0 ? head : tail;
            const std::size_t k = std::min(n - done, text.size() - at);
            std::memcpy(out + done, text.data() + at, k);
            done += k;
            at += k;
            // An empty head or tail copies nothing and moves on at once. Part 3 means that
            // everything has been given.
            if (at == text.size()) part += 1, at = 0;
            continue;
        }
        z.next_out = reinterpret_cast<Bytef*>(out + done);
        z.avail_out = static_cast<uInt>(std::min<std::size_t>(n - done, 1u << 30));
        const uInt before = z.avail_out;
        const int r = ::inflate(&z, Z_NO_FLUSH);
        done += before - z.avail_out;
        // Deflated data that breaks off early ends in Z_BUF_ERROR and fails the read, just as
        // damaged data does.
        if (r == Z_STREAM_END) part = 2;
        else if (r != Z_OK) return -1;
    }
    return static_cast<zip_int64_t>(done);
}

zip_int64_t splice_callback(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* s = static_cast<Splice*>(state);
    switch (cmd) {
        case ZIP_SOURCE_OPEN:
            if (s->open()) return 0;
            zip_error_set(&s->error, ZIP_ER_MEMORY, 0);
            return -1;
        case ZIP_SOURCE_READ: {
            const zip_int64_t r = s->read(static_cast<char*>(data), static_cast<std::size_t>(len));
            if (r < 0) zip_error_set(&s->error, ZIP_ER_INCONS, 0);
            return r;
        }
        case ZIP_SOURCE_CLOSE: s->close(); return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = static_cast<zip_stat_t*>(data);
            zip_stat_init(st);
            // Known without inflating, since DeflatedText counts the text as it is appended.
            st->size = s->size;
            st->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR: return zip_error_to_data(&s->error, data, len);
        // libzip owns the state once the source exists, and this command is where it is deleted.
        case ZIP_SOURCE_FREE:
            s->close();
            zip_error_fini(&s->error);
            delete s;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default: zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
}

}  // namespace

zip_source_t* spliced_source(zip_t* za, std::string_view head, const DeflatedText& body, std::string_view tail) {
    if (!body.finished_) failed();
    auto* s = new Splice{.head = head, .deflated = body.deflated_, .tail = tail,
                         .size = head.size() + body.size() + tail.size()};
    zip_error_init(&s->error);
    zip_source_t* src = zip_source_function(za, splice_callback, s);
    // No source was made, so no free command will come and the state is released here.
    if (!src) {
        zip_error_fini(&s->error);
        delete s;
    }
    return src;
}

}  // namespace kelvo::ooxml::zip_package
