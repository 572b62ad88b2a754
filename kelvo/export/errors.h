// Failures of the document exporters; what() is the complete user-facing Korean message.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "kelvo/paths.h"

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

// Refuses (ValidationError, nothing written) when one of `outputs` is the case file itself,
// however either path is spelled: a document written there would destroy the case.
void refuse_case_file(const std::optional<std::filesystem::path>& case_file,
                      const std::vector<std::filesystem::path>& outputs);

}  // namespace kelvo::exports
