// Saving a libxlsxwriter workbook as a user's file: calculation properties that the
// writer cannot set, and an atomic replacement of the target.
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

// The workbook part with <calcPr> asking for a full automatic recalculation on load
// (fullCalcOnLoad, forceFullCalc, calcMode="auto"); other attributes of calcPr stay.
std::string with_calc_properties(std::string_view workbook_xml);

// The styles part with the Hangul charset on every font of our Korean face, which
// libxlsxwriter 1.1 leaves out although format_set_font_charset is called.
std::string with_hangul_charset(std::string_view styles_xml);

// A worksheet part fitted to pages with fitToWidth and fitToHeight written out, which
// libxlsxwriter leaves out when they are 1 (the format's default) and some readers
// then take as unset.
std::string with_fit_pages(std::string_view sheet_xml);

}  // namespace kelvo::exports::workbook::detail
