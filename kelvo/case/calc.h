// The one calculation entry point: a case in, every number and notice out.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kelvo/case/model.h"
#include "kelvo/case/typed_case.h"
#include "kelvo/rules/daily.h"
#include "kelvo/rules/monthly.h"
#include "kelvo/rules/wage_system.h"

namespace kelvo::calc {

struct CaseResult {
    std::vector<rules::wage_system::Segment> segments;
    std::optional<rules::daily::DailyResult> daily;
    std::vector<rules::monthly::MonthlyResult> monthly_results;
    std::vector<std::string> problems;
    std::vector<std::string> warnings;

    bool ok() const { return problems.empty(); }
    Won total() const;
    // What one allowance pays over every month (the daily-rate part pays none by name).
    Won allowance_total(std::string_view name) const;
    // The first and last day of the daily-rate stretch, if the segments hold one.
    std::optional<std::pair<Date, Date>> daily_stretch() const;
    bool operator==(const CaseResult&) const = default;
};

struct Options {
    // The daily-rate part's judgement of every day (the window's calendar; see
    // rules::daily::Options::judge_days).
    bool day_judgements = false;
};

CaseResult run(const cases::Case& c, const Options& options = {});
// Interprets the record first: its input problems, or the calculation of the typed case.
CaseResult run(const cases::model::CaseData& c);

// Every calendar month touched by a monthly-salary stretch, in date order, once each.
std::vector<YearMonth> monthly_year_months(const std::vector<rules::wage_system::Segment>& segments);

}  // namespace kelvo::calc
