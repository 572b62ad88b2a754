// What the template packers share: reading a folder of sources and writing the package.
#pragma once

#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kelvo/atomic_file.h"
#include "kelvo/cli/cli_args.h"
#include "kelvo/ooxml/zip_package.h"
#include "kelvo/paths.h"

namespace kelvo_pack {

namespace fs = std::filesystem;

// The files below `folder` as entry names: relative, '/'-separated, UTF-8.
inline std::vector<std::string> source_names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& f : fs::recursive_directory_iterator(folder)) {
        if (!f.is_regular_file()) continue;
        const std::u8string rel = f.path().lexically_relative(folder).generic_u8string();
        names.emplace_back(rel.begin(), rel.end());
    }
    return names;
}

inline std::string read_source(const fs::path& folder, const std::string& name) {
    return kelvo::read_file(folder / kelvo::utf8_path(name));
}

// 1980-01-01 00:00, the earliest ZIP time: a packed template does not change with the clock.
inline std::time_t dos_epoch() {
    std::tm t{};
    t.tm_year = 80;
    t.tm_mday = 1;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// `program SOURCE_FOLDER OUTPUT.extension`: packs the folder with `pack` and writes the
// package; failures go to standard error with the folder named. The arguments are read as
// UTF-8 (on Windows from the wide command line: the narrow one loses Korean folder names).
inline int run(int argc, char** argv, const char* program, const char* extension,
               const std::function<kelvo::ooxml::zip_package::Package(const fs::path&)>& pack) {
    const std::vector<std::string> args = kelvo::cli::utf8_arguments(argc, argv);
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: %s SOURCE_FOLDER OUTPUT.%s\n", program, extension);
        return 64;
    }
    kelvo::cli::use_utf8_console();
    const fs::path folder = kelvo::utf8_path(args[0]), output = kelvo::utf8_path(args[1]);
    try {
        const kelvo::ooxml::zip_package::Package pkg = pack(folder);
        fs::create_directories(output.parent_path());
        kelvo::ooxml::zip_package::write(output, pkg);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s: %s\n", program, kelvo::path_text(folder).c_str(), e.what());
        return 1;
    }
    return 0;
}

}  // namespace kelvo_pack
