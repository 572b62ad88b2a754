#include "kelvo/case/report_text.h"

#include <algorithm>

namespace kelvo::cases::report {

// By at least 1 KiB: short enough to clear with vector stores, long enough for many lines.
void ReportText::grow(std::size_t n) { text_.resize(used_ + std::max<std::size_t>(n, 1024)); }

}  // namespace kelvo::cases::report
