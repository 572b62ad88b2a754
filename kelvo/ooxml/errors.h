// Failures of reading and writing document packages; what() is the complete user-facing
// Korean message.
#pragma once

#include <stdexcept>

namespace kelvo::ooxml {

// A template (or other file a writer reads) is not where it should be.
class MissingFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file was found but does not hold what the writer needs (not a package, bad XML,
// a paragraph or table missing).
class InvalidContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace kelvo::ooxml
