// Text kept deflated while it is written, for a long part of an archive: written piece by
// piece, it costs about a tenth of its size until the archive is made, and libzip reads it
// back inflated (between a plain head and tail) when it zips the part.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <zip.h>

namespace kelvo::ooxml::zip_package {

class DeflatedText {
public:
    DeflatedText();
    ~DeflatedText();
    DeflatedText(const DeflatedText&) = delete;
    DeflatedText& operator=(const DeflatedText&) = delete;

    void append(std::string_view text);
    // Ends the text; nothing may be appended after.
    void finish();
    // The size of the text written, not deflated.
    std::uint64_t size() const { return size_; }

    struct Stream;

private:
    friend zip_source_t* spliced_source(zip_t*, std::string_view, const DeflatedText&, std::string_view);
    void deflate_into(int flush);

    std::unique_ptr<Stream> stream_;
    std::string deflated_;
    std::uint64_t size_ = 0;
    bool finished_ = false;
};

// A source that gives `head`, then `body` (finished) inflated, then `tail`; all three must
// live until zip_close has read them. Null on failure.
zip_source_t* spliced_source(zip_t* za, std::string_view head, const DeflatedText& body, std::string_view tail);

}  // namespace kelvo::ooxml::zip_package
