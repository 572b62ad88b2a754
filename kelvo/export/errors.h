// Failures of the document exporters; what() is the complete user-facing Korean message.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "kelvo/ooxml/errors.h"
#include "kelvo/paths.h"

namespace kelvo::exports {

// The documents fail as the packages they are made of do.
using ooxml::InvalidContentError;
using ooxml::MissingFileError;

// Refuses (ValidationError, nothing written) when one of `outputs` is the case file itself,
// however either path is spelled: a document written there would destroy the case.
void refuse_case_file(const std::optional<std::filesystem::path>& case_file,
                      const std::vector<std::filesystem::path>& outputs);

}  // namespace kelvo::exports
