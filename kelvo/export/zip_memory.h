// Archives built in memory through libzip's buffer sources.
#pragma once

#include <optional>
#include <string>

#include <zip.h>

namespace kelvo::exports::zip_memory {

// Everything `source` holds (after zip_close wrote an archive into it), or nothing when it
// cannot be read.
std::optional<std::string> bytes_of(zip_source_t* source);

}  // namespace kelvo::exports::zip_memory
