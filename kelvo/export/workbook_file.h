// Saving a workbook as a user's file: a libxlsxwriter workbook with the calculation
// properties that library cannot set, or an archive made in memory; either replaces the
// target atomically.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <xlsxwriter.h>

namespace kelvo::exports::workbook::detail {

// Creates missing parent folders, lets `build` fill a new workbook, and replaces
// `target` with it: libxlsxwriter writes a temporary file in the target folder, its
// workbook part gets the calculation properties, and the result replaces the target
// atomically. On any failure (also one thrown by `build`) the target keeps its old
// content and no temporary file is left. With `streamed`, rows go to disk as they are
// written (libxlsxwriter's constant-memory mode: rows strictly in order, no merges).
void save(const std::filesystem::path& target, const std::function<void(lxw_workbook*)>& build, bool streamed = false);

// Creates missing parent folders, lets `archive` make the archive's bytes, and replaces
// `target` with them atomically; on failure the target keeps its old content and the
// message names it.
void save_archive(const std::filesystem::path& target, const std::function<std::string()>& archive);

// The workbook part with <calcPr> asking for a full automatic recalculation on load
// (fullCalcOnLoad, forceFullCalc, calcMode="auto"); other attributes of calcPr stay.
std::string with_calc_properties(std::string_view workbook_xml);

// The styles part with the Hangul charset on every font of our Korean face, which
// libxlsxwriter 1.1 leaves out although format_set_font_charset is called.
std::string with_hangul_charset(std::string_view styles_xml);

}  // namespace kelvo::exports::workbook::detail
