// What to look at before a contract is signed: hours beyond the legal limits, working times
// that do not read or do not add up, blanks in the contract, dates in the wrong order.
// Findings never stop the calculation or the documents; they follow the result's other
// warnings, and the exports show them once more before writing the contract.
#pragma once

#include <string>
#include <vector>

#include "kelvo/case/typed_case.h"

namespace kelvo::cases::contract_checks {

// The findings for a case, in their fixed order.
std::vector<std::string> warnings(const Case& c);

}  // namespace kelvo::cases::contract_checks
