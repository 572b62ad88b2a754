/*
 * Builds the package-level parts of a new workbook as strings, from content types and
 * relationships to shared strings, properties and the workbook part, and packs a list of parts
 * into a zip archive in memory. The BookWriter methods read sheet names, filters and print areas;
 * workbook_part and app_part both take the list that printed_sheets yields, so that they name the
 * print areas in one order. The parts agree through numbering alone: sheet n is sheet<n>.xml,
 * rId<n> and sheetId n. The builders that take a sheet count and a shared-strings flag therefore
 * need the same values, matching the parts that end up in the archive.
 */
#include "kelvo/ooxml/xlsx_writer_parts.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include <zip.h>

#include "kelvo/ooxml/xlsx_writer.h"
#include "kelvo/ooxml/xml_escape.h"
#include "kelvo/ooxml/zip_package.h"

namespace kelvo::ooxml::xlsx_writer {

namespace parts {

namespace {

// Deflate level of every part: that of the spreadsheet programs' own writers.
constexpr int DEFLATE_LEVEL = 6;

// Row and column count from 0 here, while references count from 1: row 4, column 2 gives $C$5.
void add_absolute_cell(std::string& out, int row, int col) {
    out.push_back('$');
    append_column(out, static_cast<std::uint32_t>(col) + 1);
    out.push_back('$');
    add_int(out, row + 1);
}

// A sheet name as a formula names it: quoted, inner quotes doubled, unless it is only
// letters, digits, '_' and '.'.
std::string quoted_sheet(std::string_view name) {
    // The ranges cover ASCII alone, so a Korean name is quoted, each of its UTF-8 bytes lying
    // outside them. An empty name passes all_of and needs its own test below. Quoting turns It's
    // into 'It''s'.
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
    });
    if (plain && !name.empty()) return std::string(name);
    std::string out = "'";
    for (const char c : name) {
        out.push_back(c);
        if (c == '\'') out.push_back('\'');
    }
    out.push_back('\'');
    return out;
}

// The part's bytes deflated into a new archive entry; libzip reads them at zip_close.
void add_entry(zip_t* za, const Part& part) {
    // Free flag 0 leaves the buffer with the caller, and libzip keeps just a pointer to it, so the
    // Part must stay alive and unchanged until the archive is closed.
    zip_source_t* src = part.rows ? zip_package::spliced_source(za, part.data, *part.rows, part.tail)
                                  : zip_source_buffer(za, part.data.data(), part.data.size(), 0);
    if (!src) throw std::bad_alloc();
    // Without an overwrite flag, a name that is already in the archive makes this call fail, so
    // two parts of one name end in the exception.
    const zip_int64_t index = zip_file_add(za, part.name.c_str(), src, ZIP_FL_ENC_UTF_8);
    // zip_file_add takes the source over when it succeeds; after a failure it still belongs to
    // this function and must be freed here.
    if (index < 0) {
        zip_source_free(src);
        throw std::runtime_error("압축 파일 처리 오류");
    }
    const auto i = static_cast<zip_uint64_t>(index);
    // Times as the spreadsheet programs' writers leave them: the earliest the format holds.
    std::tm earliest{};
    // Years count from 1900 and the month stays 0, so this is midnight on 1 January 1980. mktime
    // reads it as local time and libzip stores local time, so the entry shows that date in
    // whatever zone the program runs; -1 leaves the question of summer time to mktime.
    earliest.tm_year = 80;
    earliest.tm_mday = 1;
    earliest.tm_isdst = -1;
    // The archive owns the source by now, so a failure here has nothing to free.
    if (zip_set_file_compression(za, i, ZIP_CM_DEFLATE, DEFLATE_LEVEL) != 0 ||
        zip_file_set_mtime(za, i, std::mktime(&earliest), 0) != 0)
        throw std::runtime_error("압축 파일 처리 오류");
}

// Splits the count of seconds into a UTC day and a time of day without gmtime and its shared
// buffer. 86400 gives 1970-01-02T00:00:00Z.
std::string utc_text(std::time_t now) {
    using namespace std::chrono;
    const sys_seconds at{seconds{now}};
    // floor rounds towards the past, so the time of day stays between 0 and 24 hours for moments
    // before 1970 too; a truncating cast would make it negative there.
    const sys_days day = floor<days>(at);
    const year_month_day ymd{day};
    const hh_mm_ss time{at - day};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
    return buf;
}

// The workbook's name for the print area of sheet `sheet`: from A1 to `last` (row, column).
void add_print_area(std::string& x, std::size_t sheet, std::string_view name, std::pair<int, int> last) {
    // localSheetId is the sheet's position counted from 0, unlike sheetId, which counts from 1 in
    // this writer. For a sheet Q1 with last cell (9, 3) the content is Q1!$A$1:$D$10.
    x += "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"";
    add_int(x, static_cast<long long>(sheet));
    x += "\">";
    std::string formula = quoted_sheet(name) + "!";
    add_absolute_cell(formula, 0, 0);
    formula += ':';
    add_absolute_cell(formula, last.first, last.second);
    // The formula is escaped as a whole once it is built, since a sheet name may hold an
    // ampersand.
    xml_escape::append_text(x, formula);
    x += "</definedName>";
}

// The app properties' count of sheets, and of print areas when there are any.
void add_heading_pairs(std::string& x, std::size_t sheets, std::size_t print_areas) {
    // The size counts variants, not pairs: each pair is a heading and a number, so worksheets
    // alone make 2 and worksheets with print areas make 4.
    x += "<HeadingPairs><vt:vector size=\"";
    add_int(x, print_areas == 0 ? 2 : 4);
    x += "\" baseType=\"variant\"><vt:variant><vt:lpstr>Worksheets</vt:lpstr></vt:variant><vt:variant><vt:i4>";
    add_int(x, static_cast<long long>(sheets));
    x += "</vt:i4></vt:variant>";
    if (print_areas != 0) {
        x += "<vt:variant><vt:lpstr>Named Ranges</vt:lpstr></vt:variant><vt:variant><vt:i4>";
        add_int(x, static_cast<long long>(print_areas));
        x += "</vt:i4></vt:variant>";
    }
    x += "</vt:vector></HeadingPairs>";
}

}  // namespace

// XML 1.0 cannot hold most control characters, so they are written in the spreadsheet format's own
// escape: byte 0x07 becomes _x0007_. Tab and line feed stay as they are. A carriage return is
// escaped as _x000D_, because an XML parser would read a raw one as a line feed.
std::string shared_text(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (const char c : s) {
        // Where char is signed, a UTF-8 byte such as 0xEA would be negative and pass for a control
        // character; the cast keeps it above 0x20.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && c != '\t' && c != '\n') {
            // The escape is 7 characters long, which with the closing zero fills the buffer
            // exactly.
            char buf[8];
            std::snprintf(buf, sizeof buf, "_x%04X_", u);
            out.append(buf);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// The xml default gives just the generic type, so the parts other than relationship files get an
// override with their exact type. Sheet numbers start at 1, as in the part names.
std::string content_types_part(std::size_t sheets, bool shared_strings) {
    std::string x(DECLARATION);
    x += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/docProps/app.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
         "<Override PartName=\"/docProps/core.xml\" ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
         "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
         "<Override PartName=\"/xl/theme/theme1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
    for (std::size_t i = 1; i <= sheets; ++i) {
        x += "<Override PartName=\"/xl/worksheets/sheet";
        add_int(x, static_cast<long long>(i));
        x += ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    }
    if (shared_strings)
        x += "<Override PartName=\"/xl/sharedStrings.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
    x += "</Types>";
    return x;
}

// These relationships belong to the package, so their targets resolve against its root; those of
// workbook_rels_part resolve against xl/.
std::string package_rels_part() {
    std::string x(DECLARATION);
    x += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>"
         "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties\" Target=\"docProps/app.xml\"/>"
         "</Relationships>";
    return x;
}

// Ids are handed out in the order of the calls. Two sheets with shared strings give rId1 and rId2
// for the sheets, rId3 for the theme, rId4 for the styles and rId5 for the strings.
std::string workbook_rels_part(std::size_t sheets, bool shared_strings) {
    std::string x(DECLARATION);
    x += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    std::size_t rid = 0;
    auto relationship = [&](std::string_view type, std::string_view target) {
        x += "<Relationship Id=\"rId";
        add_int(x, static_cast<long long>(++rid));
        x += "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
        x += type;
        x += "\" Target=\"";
        x += target;
        x += "\"/>";
    };
    // The sheets must come first: workbook_part writes rId<n> for sheet n without looking here, so
    // a relationship added before this loop would shift each sheet to the wrong part.
    for (std::size_t i = 1; i <= sheets; ++i) relationship("worksheet", "worksheets/sheet" + std::to_string(i) + ".xml");
    relationship("theme", "theme/theme1.xml");
    relationship("styles", "styles.xml");
    if (shared_strings) relationship("sharedStrings", "sharedStrings.xml");
    x += "</Relationships>";
    return x;
}

// Cells refer to a shared string by its position, so the order of the vector must be the order in
// which indices were given out. writes counts the uses and strings the distinct texts: cells a, b,
// a give count 3 and uniqueCount 2. Each pointer must lead to a non-empty string, as the first and
// last characters are read.
std::string shared_strings_part(const std::vector<const std::string*>& strings, std::uint64_t writes) {
    std::string x(DECLARATION);
    x += "<sst xmlns=\"";
    x += MAIN_NS;
    x += "\" count=\"";
    add_int(x, static_cast<long long>(writes));
    x += "\" uniqueCount=\"";
    add_int(x, static_cast<long long>(strings.size()));
    x += "\">";
    for (const std::string* s : strings) {
        const std::string text = shared_text(*s);
        // Without xml:space a reader may drop white space at the ends of the text.
        x += is_space(text.front()) || is_space(text.back()) ? "<si><t xml:space=\"preserve\">" : "<si><t>";
        xml_escape::append_text(x, text);
        x += "</t></si>";
    }
    x += "</sst>";
    return x;
}

std::string core_part(std::time_t now) {
    std::string x(DECLARATION);
    // Formatted once, so that the created and modified times are equal.
    const std::string when = utc_text(now);
    x += "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
         "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
         "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
         "<dc:creator></dc:creator><cp:lastModifiedBy></cp:lastModifiedBy><dcterms:created xsi:type=\"dcterms:W3CDTF\">";
    x += when;
    x += "</dcterms:created><dcterms:modified xsi:type=\"dcterms:W3CDTF\">";
    x += when;
    x += "</dcterms:modified></cp:coreProperties>";
    return x;
}

// Entries keep the order of parts. finish closes the archive, which is when the buffers are read
// and deflated, so parts must outlive that call.
std::string zipped(const Parts& parts) {
    zip_package::MemoryArchive archive;
    for (const Part& part : parts) add_entry(archive.handle(), part);
    return archive.finish();
}

}  // namespace parts

using namespace parts;

// The sheets with a print area, in the order of their names (letters compared in lower case).
std::vector<std::size_t> BookWriter::printed_sheets() const {
    std::vector<std::size_t> printed;
    for (std::size_t i = 0; i < sheets_.size(); ++i)
        if (sheets_[i].print_area_) printed.push_back(i);
    // Folds ASCII letters; the bytes of other letters are compared as they stand.
    auto lower = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return s;
    };
    // Sheets named b, A and C, all with print areas, give the indices 1, 0, 2. The stable sort
    // keeps sheet order for names that differ in case alone.
    std::stable_sort(printed.begin(), printed.end(),
                     [&](std::size_t a, std::size_t b) { return lower(sheets_[a].name_) < lower(sheets_[b].name_); });
    return printed;
}

// The schema fixes the order of the children: defined names go after the sheets and before calcPr.
std::string BookWriter::workbook_part(const std::vector<std::size_t>& printed) const {
    std::string x(DECLARATION);
    x += "<workbook xmlns=\"";
    x += MAIN_NS;
    x += "\" xmlns:r=\"";
    x += REL_NS;
    x += "\"><fileVersion appName=\"xl\" lastEdited=\"4\" lowestEdited=\"4\" rupBuild=\"4505\"/>"
         "<workbookPr defaultThemeVersion=\"124226\"/><bookViews><workbookView xWindow=\"240\" yWindow=\"15\" "
         "windowWidth=\"16095\" windowHeight=\"9660\"/></bookViews><sheets>";
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
        x += "<sheet name=\"";
        xml_escape::append_attribute(x, sheets_[i].name_);
        x += "\" sheetId=\"";
        add_int(x, static_cast<long long>(i + 1));
        x += "\" r:id=\"rId";
        add_int(x, static_cast<long long>(i + 1));
        x += "\"/>";
    }
    x += "</sheets>";
    add_defined_names(x, printed);
    // fullCalcOnLoad makes the spreadsheet program compute the formulas when it opens the file,
    // whatever values the cells carry.
    x += "<calcPr calcId=\"124519\" calcMode=\"auto\" fullCalcOnLoad=\"1\" forceFullCalc=\"1\"/></workbook>";
    return x;
}

// The filters' ranges, then the print areas.
void BookWriter::add_defined_names(std::string& x, const std::vector<std::size_t>& printed) const {
    // Decides first whether there is a name to write, so that a book with neither filters nor
    // print areas gets no empty definedNames element.
    const bool filtered = std::any_of(sheets_.begin(), sheets_.end(), [](const SheetWriter& s) { return s.filter_.has_value(); });
    if (printed.empty() && !filtered) return;
    x += "<definedNames>";
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
        if (!sheets_[i].filter_) continue;
        const auto& f = *sheets_[i].filter_;
        // The spreadsheet program keeps a filter's range under this built-in name; hidden keeps it
        // out of the user's list of names.
        x += "<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"";
        add_int(x, static_cast<long long>(i));
        x += "\" hidden=\"1\">";
        std::string formula = quoted_sheet(sheets_[i].name_) + "!";
        add_absolute_cell(formula, f.row1, f.col1);
        formula += ':';
        add_absolute_cell(formula, f.row2, f.col2);
        xml_escape::append_text(x, formula);
        x += "</definedName>";
    }
    for (const std::size_t i : printed) add_print_area(x, i, sheets_[i].name_, *sheets_[i].print_area_);
    x += "</definedNames>";
}

// The titles are one flat list that the heading pairs cut into groups by their counts, so the
// sheets must come first and the print areas after them. Three sheets and two print areas give the
// counts 3 and 2 and a vector of size 5. Filter ranges are not listed.
std::string BookWriter::app_part(const std::vector<std::size_t>& printed) const {
    std::string x(DECLARATION);
    x += "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
         "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\"><Application>Microsoft "
         "Excel</Application><DocSecurity>0</DocSecurity><ScaleCrop>false</ScaleCrop>";
    add_heading_pairs(x, sheets_.size(), printed.size());
    x += "<TitlesOfParts><vt:vector size=\"";
    add_int(x, static_cast<long long>(sheets_.size() + printed.size()));
    x += "\" baseType=\"lpstr\">";
    for (const SheetWriter& sheet : sheets_) {
        x += "<vt:lpstr>";
        xml_escape::append_text(x, sheet.name_);
        x += "</vt:lpstr>";
    }
    // Follows printed, the order in which add_defined_names writes the print areas.
    for (const std::size_t i : printed) {
        x += "<vt:lpstr>";
        xml_escape::append_text(x, quoted_sheet(sheets_[i].name_) + "!Print_Area");
        x += "</vt:lpstr>";
    }
    x += "</vt:vector></TitlesOfParts><Company></Company><LinksUpToDate>false</LinksUpToDate><SharedDoc>false</SharedDoc>"
         "<HyperlinksChanged>false</HyperlinksChanged><AppVersion>12.0000</AppVersion></Properties>";
    return x;
}

}  // namespace kelvo::ooxml::xlsx_writer
