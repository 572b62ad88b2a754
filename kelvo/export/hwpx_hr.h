// The HR document pack: the documents of a hire written into one folder.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "kelvo/app/model.h"

namespace kelvo::exports::hwpx_hr {

inline constexpr std::string_view FILE_NAME_MESSAGE = "성명에 파일명으로 사용할 수 없는 문자가 있습니다";

// The file-name prefix of the pack: the worker's name, or "대체근로자"; refused with
// FILE_NAME_MESSAGE when it holds a character that a file name cannot hold.
std::string pack_prefix(const app::model::CaseData& c);

// Writes the pack into `folder` (created with its parents) in pack order and returns the
// paths written. The four consent and confirmation forms and the work-status log are not
// part of the pack yet: it holds the employment contract and pledge.
std::vector<std::filesystem::path> write_pack(const app::model::CaseData& c, const std::filesystem::path& folder);

}  // namespace kelvo::exports::hwpx_hr
