// Helpers shared by the workbook tests: running a program, and reading a written workbook
// back with openpyxl (tests/export/xlsx_dump.py), a reader independent of our writers.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kelvo_test {

// Debian's python3, the one that sees python3-openpyxl.
inline const char* const PYTHON = "/usr/bin/python3";

inline std::string shell_quoted(const std::string& s) {
    std::string q = "'";
    for (char ch : s) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return q + "'";
}

struct Outcome {
    int status = -1;
    std::string out;
};

// Runs `command` with /bin/sh and collects its standard output.
inline Outcome shell(const std::string& command) {
    Outcome r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
    const int raw = ::pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

inline bool have_openpyxl() {
    static const bool ok = shell(std::string(PYTHON) + " -c 'import openpyxl' 2>/dev/null").status == 0;
    return ok;
}

// What xlsx_dump.py prints for `file`: per sheet its merges, sizes, page setup and cells.
inline nlohmann::json dump_workbook(const std::filesystem::path& file) {
    const Outcome r = shell(std::string(PYTHON) + " " +
                            shell_quoted((std::filesystem::path(KELVO_SOURCE_DIR) / "tests/export/xlsx_dump.py").string()) +
                            " " + shell_quoted(file.string()));
    EXPECT_EQ(r.status, 0) << r.out;
    return r.status == 0 ? nlohmann::json::parse(r.out) : nlohmann::json();
}

inline bool have_program(const std::string& name) { return shell("command -v " + name + " >/dev/null 2>&1").status == 0; }

// Converts a workbook to PDF in its own folder with LibreOffice, with a profile of its own
// (a running office would otherwise take the job); the path of the PDF, empty on failure.
inline std::filesystem::path convert_to_pdf(const std::filesystem::path& book) {
    const std::filesystem::path dir = book.parent_path();
    const std::string profile = "file://" + (dir / "lo-profile").string();
    const Outcome r = shell("soffice -env:UserInstallation=" + shell_quoted(profile) + " --headless --convert-to pdf --outdir " +
                            shell_quoted(dir.string()) + " " + shell_quoted(book.string()) + " 2>&1");
    std::filesystem::path pdf = book;
    pdf.replace_extension(".pdf");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(std::filesystem::exists(pdf)) << r.out;
    return r.status == 0 && std::filesystem::exists(pdf) ? pdf : std::filesystem::path();
}

// The page count pdfinfo reports, or -1.
inline int pdf_pages(const std::filesystem::path& pdf) {
    const Outcome info = shell("pdfinfo " + shell_quoted(pdf.string()));
    const auto at = info.out.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.out.substr(at + 6));
}

}  // namespace kelvo_test
