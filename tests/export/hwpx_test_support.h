// Helpers shared by the export tests: section fixtures, reading a written package back.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <libxml/tree.h>

#include "kelvo/ooxml/hwpx_edit.h"
#include "kelvo/ooxml/xml_part.h"
#include "kelvo/ooxml/zip_package.h"
#include "kelvo/paths.h"
#include "tests/test_platform.h"

namespace kelvo_test {

namespace fs = std::filesystem;
namespace xml = kelvo::ooxml::xml;
namespace hc = kelvo::ooxml::hwpx_edit;

// A section whose body is `paragraphs`, with the hs and hp namespaces declared.
inline std::string section(std::string_view paragraphs) {
    return std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                       R"(<hs:sec xmlns:hs="http://www.hancom.co.kr/hwpml/2011/section" )"
                       R"(xmlns:hp="http://www.hancom.co.kr/hwpml/2011/paragraph">)") +
           std::string(paragraphs) + "</hs:sec>";
}

// The markup of one node as libxml2 writes it (namespace declarations stay on the root).
inline std::string markup(xmlNodePtr node) {
    xmlBufferPtr buf = xmlBufferCreate();
    xmlNodeDump(buf, node->doc, node, 0, 0);
    std::string out(reinterpret_cast<const char*>(xmlBufferContent(buf)), static_cast<size_t>(xmlBufferLength(buf)));
    xmlBufferFree(buf);
    return out;
}

// The message of the exception `f` throws, or "(no error)".
inline std::string message_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

// A fresh empty folder under the system's temporary folder, removed when the test program ends.
inline fs::path scratch_dir(const std::string& name) {
    struct Made {
        std::vector<fs::path> dirs;
        ~Made() {
            std::error_code ignored;
            for (const auto& d : dirs) fs::remove_all(d, ignored);
        }
    };
    static Made made;
    const fs::path dir = fs::temp_directory_path() / ("kelvo-export-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (std::find(made.dirs.begin(), made.dirs.end(), dir) == made.dirs.end()) made.dirs.push_back(dir);
    return dir;
}

inline std::vector<std::string> file_names(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(kelvo::path_text(e.path().filename()));
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace kelvo_test
