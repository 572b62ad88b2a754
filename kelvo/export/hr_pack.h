// The HR document pack: the documents of a hire written into one folder — the
// employment contract and pledge, four official forms filled with the case, and the
// work-status log.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kelvo/case/typed_case.h"

namespace kelvo::exports::hr_pack {

inline constexpr std::string_view FILE_NAME_MESSAGE = "성명에 파일명으로 사용할 수 없는 문자가 있습니다";

// The forms' template files in the templates folder.
inline constexpr std::string_view CRIME_TEMPLATE_NAME =
    "04-01-11 성범죄 경력 및 아동학대관련범죄 전력 조회 동의서(아동ㆍ청소년의 성보호에 관한 법률 시행규칙).hwpx";
inline constexpr std::string_view DISQUAL_TEMPLATE_NAME = "04-01-13 결격사유 부존재 본인 확인서.hwpx";
inline constexpr std::string_view CHECKLIST_TEMPLATE_NAME = "비위면직자체크리스트.hwpx";
inline constexpr std::string_view PRIVACY_TEMPLATE_NAME = "채용후보자_개인정보수집이용동의서.hwpx";

// The file-name prefix of the pack: the worker's name, or "대체근로자"; refused with
// FILE_NAME_MESSAGE when it holds a character that a file name cannot hold.
std::string pack_prefix(const cases::model::CaseData& c);
// The six file names of the pack, in pack order (the prefix's refusal included).
std::vector<std::string> pack_file_names(const cases::model::CaseData& c);

// The paths of the six documents of the pack in `folder`, in pack order.
std::vector<std::filesystem::path> pack_paths(const cases::model::CaseData& c, const std::filesystem::path& folder);

// Writes the six documents of the pack into `folder` (created with its parents), in pack
// order, and returns their paths. The prefix is checked before anything is created. The
// pack is written whole or not at all: on any failure every old document in the folder is
// as it was and no new one remains.
// With `templates_folder`, every template (the contract's and the log's included) is
// taken from that folder instead of the program's own.
std::vector<std::filesystem::path> write_pack(const cases::Case& c, const std::filesystem::path& folder,
                                              const std::optional<std::filesystem::path>& templates_folder = std::nullopt);
// The window's call: the file names are checked first, the folder made, then the record
// is interpreted (its first input problem refused as a ValidationError) and written.
std::vector<std::filesystem::path> write_pack(const cases::model::CaseData& c, const std::filesystem::path& folder,
                                              const std::optional<std::filesystem::path>& templates_folder = std::nullopt);

// One form each, filled from the case and written to `path` (parent folders created, an
// existing file replaced atomically); returns `path`. Without `template_path` the form's
// template in the program's templates folder is used. Every check happens before
// anything is written.
std::filesystem::path write_crime(const cases::Case& c, const std::filesystem::path& path,
                                  const std::optional<std::filesystem::path>& template_path = std::nullopt);
std::filesystem::path write_disqual(const cases::Case& c, const std::filesystem::path& path,
                                    const std::optional<std::filesystem::path>& template_path = std::nullopt);
std::filesystem::path write_checklist(const cases::Case& c, const std::filesystem::path& path,
                                      const std::optional<std::filesystem::path>& template_path = std::nullopt);
std::filesystem::path write_privacy(const cases::Case& c, const std::filesystem::path& path,
                                    const std::optional<std::filesystem::path>& template_path = std::nullopt);
// The work-status log workbook (the log writer's own checks and messages).
std::filesystem::path write_worklog(const cases::Case& c, const std::filesystem::path& path,
                                    const std::optional<std::filesystem::path>& template_path = std::nullopt);

}  // namespace kelvo::exports::hr_pack
