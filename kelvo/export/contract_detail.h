// The contract writer's internals, shared by its sources, its tests and the fuzz target;
// the contract's users include contract.h, which carries no XML type.
#pragma once

#include <string>
#include <string_view>

#include <libxml/tree.h>

#include "kelvo/case/typed_case.h"

namespace kelvo::exports::contract::detail {

// The new section bytes for the template's section bytes.
std::string build_section(std::string_view xml, const cases::Case& c);
void trim_after_general_pledge(xmlNodePtr root);
void fill_first_table(xmlNodePtr root, const cases::Case& c);
std::string contract_period(const cases::Case& c, bool preview);
std::string age(const cases::Case& c);
std::string preview_text(const cases::Case& c);

}  // namespace kelvo::exports::contract::detail
