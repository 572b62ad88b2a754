// A thin, checked layer over libxlsxwriter for the summary workbook: one shared format per
// distinct style and a sheet that writes with them.
#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <xlsxwriter.h>

#include "kelvo/export/workbook_style.h"

namespace kelvo::exports::workbook::detail {

// libxlsxwriter formats of one workbook, created once per distinct style.
class Formats {
public:
    explicit Formats(lxw_workbook* wb) : wb_(wb) {}
    lxw_format* get(const Style& s);

private:
    lxw_workbook* wb_;
    std::map<Style, lxw_format*> cache_;
};

// One worksheet; rows and columns are zero-based here. Every call that libxlsxwriter
// refuses (a text too long, a bad range) throws with a Korean message.
class Sheet {
public:
    Sheet(lxw_worksheet* ws, Formats& formats) : ws_(ws), formats_(formats) {}

    void text(int row, int col, std::string_view value, const Style& s);
    void number(int row, int col, double value, const Style& s);
    void blank(int row, int col, const Style& s);
    // Merges the range; the text goes into its first cell and every cell gets the style.
    void merge(int row1, int col1, int row2, int col2, std::string_view value, const Style& s);
    void height(int row, double points);
    void widths(const std::vector<double>& widths);
    lxw_worksheet* raw() const { return ws_; }

private:
    lxw_worksheet* ws_;
    Formats& formats_;
};

// Throws a Korean message naming libxlsxwriter's error when `err` is not LXW_NO_ERROR.
void check(lxw_error err);

// libxlsxwriter's failure in Korean words (its own texts are English).
std::string reason(lxw_error err);

}  // namespace kelvo::exports::workbook::detail
