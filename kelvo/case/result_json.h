// A calculation result as JSON, for scripts and tests: exact rationals as "p/q" texts,
// dates as YYYY-MM-DD.
#pragma once

#include <nlohmann/json.hpp>

#include "kelvo/case/calc.h"

namespace kelvo::calc {

nlohmann::ordered_json to_json(const CaseResult& result);

}  // namespace kelvo::calc
