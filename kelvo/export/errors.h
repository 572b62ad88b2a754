// Failures of the document exporters; what() is the complete user-facing Korean message.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvo::exports {

// A template (or other file the exporter reads) is not where it should be.
class MissingFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file was found but does not hold what the exporter needs (not a package, bad XML,
// a paragraph or table missing).
class InvalidContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A path as UTF-8 text, for messages.
inline std::string path_text(const std::filesystem::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

// Refuses (ValidationError, nothing written) when one of `outputs` is the case file itself,
// however either path is spelled: a document written there would destroy the case.
void refuse_case_file(const std::optional<std::filesystem::path>& case_file,
                      const std::vector<std::filesystem::path>& outputs);

}  // namespace kelvo::exports
