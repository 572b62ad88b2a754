// Filling HWPX (OWPML) forms: finding paragraphs and cells in a section, replacing their
// text while keeping the form's formatting, Korean date forms, and rewriting a template
// package with a new section body and preview text.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <libxml/tree.h>

#include "kelvo/ooxml/errors.h"
#include "kelvo/ooxml/xml_part.h"
#include "kelvo/ooxml/zip_package.h"
#include "kelvo/types.h"

namespace kelvo::ooxml::hwpx_edit {

// The OWPML 2011 paragraph namespace (prefix hp).
inline constexpr std::string_view HP = "http://www.hancom.co.kr/hwpml/2011/paragraph";
inline constexpr std::string_view SECTION_ENTRY = "Contents/section0.xml";
inline constexpr std::string_view PREVIEW_ENTRY = "Preview/PrvText.txt";

// Paragraph text: all character data beneath `node`, trimmed of Unicode white space.
std::string text(const xmlNode* node);

// starts_with(text(node), prefix), reading no more of the text than the comparison needs.
bool text_starts_with(const xmlNode* node, std::string_view prefix);

// Replaces all visible text beneath `node` with `value`, in the first text span's
// character shape; other spans are emptied, their runs (and objects) stay, and the
// cached line layout is dropped so the word processor lays the paragraph out anew.
// InvalidContentError when there is no run to hold the text.
void set_text(xmlNodePtr node, std::string_view value);

// A paragraph outside every table cell (one that hosts a table counts as top-level).
bool is_top_level(const xmlNode* paragraph);
// The top-level paragraphs beneath `root`, in document order.
std::vector<xmlNodePtr> top_level_paragraphs(xmlNodePtr root);
bool starts_with(std::string_view s, std::string_view prefix);

// Sets the text of the first top-level paragraph whose text begins with `prefix`;
// InvalidContentError "HWPX 원본에서 문단을 찾지 못했습니다: {prefix}" when none does.
void replace_prefix(xmlNodePtr root, std::string_view prefix, std::string_view value);

// Removes the first direct child paragraph of `root` whose text begins with `prefix` and
// every child after it; InvalidContentError "HWPX 원본의 특수운영직군 시작 위치를 찾지 못했습니다"
// when there is none (both forms that drop a tail drop the special job groups' part).
void remove_from_paragraph(xmlNodePtr root, std::string_view prefix);

// A date as "2026. 3. 2." / "2026년  3월  2일"; no date gives empty text.
std::string date_ko(std::optional<Date> date);
std::string date_ko_hangul(std::optional<Date> date);

// Section XML in and out: white-space-only text kept; written with the XML declaration
// (1.0, UTF-8, standalone) and non-ASCII as characters.
xml::Document parse_section(std::string_view bytes);
std::string dump_section(const xml::Document& doc);

// Reads a template package: MissingFileError "HWPX 원본을 찾을 수 없습니다: {path}"
// when there is no such file, InvalidContentError when it is no readable package.
zip_package::Package read_template(const std::filesystem::path& source);
// The same, shared: the package kept for the template's bytes.
std::shared_ptr<const zip_package::Package> read_shared_template(const std::filesystem::path& source);
// The template's section bytes; InvalidContentError when the entry is missing.
const std::string& section_of(const zip_package::Package& pkg, const std::filesystem::path& source);

// Writes `source` with the section and the preview (UTF-8, no byte-order mark) replaced,
// every other entry as it was; creates missing parent folders; the target is replaced
// atomically. A package without a preview entry gets none. Returns `target`.
std::filesystem::path write_filled_hwpx(const zip_package::Package& source, const std::filesystem::path& target,
                                        std::string_view section, std::string_view preview);
std::filesystem::path write_filled_hwpx(const std::filesystem::path& source, const std::filesystem::path& target,
                                        std::string_view section, std::string_view preview);

}  // namespace kelvo::ooxml::hwpx_edit
