// The pay that clause 4 of the contract states: the wage items and amounts of each
// wage-system stretch, taken from the calculation so the contract and the report agree.
#pragma once

#include <string>
#include <vector>

#include "kelvo/case/calc.h"

namespace kelvo::exports::contract {

// One line per daily rate (hourly rate, daily hours, daily wage), per run of months with
// the same monthly amounts (each item the case grants, before proration by paid days),
// the bonuses with their pay months, and for a contract that switches the date from which
// the monthly salary applies. When `vacations` (of a worker off in vacations) reach into the
// monthly salary, its amounts are those of a month without vacation and one more line names
// the vacations. Empty for a result with problems.
std::vector<std::string> pay_lines(const calc::CaseResult& result, const std::vector<cases::model::Period>& vacations = {});

}  // namespace kelvo::exports::contract
