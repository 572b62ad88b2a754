// The employment contract and pledge: the office's contract form filled with one case.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "kelvo/case/typed_case.h"

namespace kelvo::exports::contract {

inline constexpr std::string_view TEMPLATE_NAME = "04-01-06 근로계약서 및 서약서(취업규칙).hwpx";

// templates/TEMPLATE_NAME in the program's data folder, resolved on first use.
const std::filesystem::path& default_template();

// Writes the filled contract to `path` (parent folders created, an existing file
// replaced atomically) and returns it. Clause 4 states the pay that the calculation of
// the case gives. Every content check happens before anything is written:
// MissingFileError for a missing template, InvalidContentError for a template that lacks
// an expected part.
std::filesystem::path write(const cases::Case& c, const std::filesystem::path& path,
                            const std::optional<std::filesystem::path>& template_path = std::nullopt);

}  // namespace kelvo::exports::contract
