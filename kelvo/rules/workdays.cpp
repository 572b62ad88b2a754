/*
 * Turns weekday text into sets or bit masks, does month and period arithmetic, and counts paid
 * days of a weekly pattern. Text made purely of weekday letters is read straight from its bytes;
 * other text goes through parse_workdays, which trims it and reports unknown characters. Both
 * routes share one numbering, Monday 0 to Sunday 6, and the pattern's mask, its holiday index and
 * the date functions rely on it.
 */
#include "kelvo/rules/workdays.h"

#include <algorithm>
#include <bit>
#include <optional>

#include "kelvo/text.h"

namespace kelvo::rules::workdays {

namespace {

// Decoded once on first use; a letter's position here is its weekday index.
const std::u32string& letters() {
    static const std::u32string l = text::decode(WEEKDAY_KO);
    return l;
}

// Index 0..6 of a one-letter text, or -1.
int letter_index(std::string_view s) {
    std::u32string cps = text::decode(s);
    if (cps.size() != 1) return -1;
    auto pos = letters().find(cps[0]);
    return pos == std::u32string::npos ? -1 : static_cast<int>(pos);
}

// The letters of a text made of weekday letters only (no blanks, nothing else), one bit each
// (Monday = bit 0); nullopt for any other text, which takes the general path.
std::optional<unsigned> plain_letters(std::string_view input) {
    constexpr std::size_t LETTER = 3;  // every weekday letter is three bytes in UTF-8
    if (input.empty() || input.size() % LETTER != 0) return std::nullopt;
    unsigned mask = 0;
    for (std::size_t at = 0; at < input.size(); at += LETTER) {
        const std::string_view c = input.substr(at, LETTER);
        int index = -1;
        // Comparing at multiples of three bytes keeps a match from straddling two letters.
        for (int k = 0; k < 7 && index < 0; ++k)
            if (WEEKDAY_KO.substr(static_cast<std::size_t>(k) * LETTER, LETTER) == c) index = k;
        if (index < 0) return std::nullopt;
        // Setting a bit twice changes nothing, so repeated letters count once.
        mask |= 1u << index;
    }
    return mask;
}

// One bit for each weekday letter (Monday = bit 0); none at all when one is not a weekday letter.
unsigned letter_bits(const std::set<std::string>& letters) {
    unsigned bits = 0;
    for (const std::string& letter : letters) {
        const int i = letter_index(letter);
        // Zero discards the valid letters as well, and the WorkPattern constructor rejects a zero
        // mask.
        if (i < 0) return 0;
        bits |= 1u << i;
    }
    return bits;
}

unsigned days_in_month(YearMonth month) { return static_cast<unsigned>((month / std::chrono::last).day()); }

}  // namespace

int weekday_index(Date d) {
    // ISO numbering runs from Monday 1 to Sunday 7, hence the subtraction.
    return static_cast<int>(std::chrono::weekday{to_days(d)}.iso_encoding()) - 1;
}

// An index outside 0..6 makes at() throw std::out_of_range; a negative one becomes a huge size_t
// first.
std::string weekday_letter(int index) { return text::encode(letters().at(static_cast<size_t>(index))); }

std::int64_t count_workdays(std::string_view input) {
    if (const auto mask = plain_letters(input)) return std::popcount(*mask);
    return static_cast<std::int64_t>(parse_workdays(input).size());
}

unsigned workday_bits(std::string_view input) {
    if (const auto mask = plain_letters(input)) return *mask;
    return letter_bits(parse_workdays(input));
}

std::string weekday_ko(Date d) { return weekday_letter(weekday_index(d)); }

std::set<std::string> parse_workdays(std::string_view input) {
    if (const auto mask = plain_letters(input)) {
        std::set<std::string> result;
        for (std::size_t k = 0; k < 7; ++k)
            if (*mask & (1u << k)) result.emplace(WEEKDAY_KO.substr(k * 3, 3));
        return result;
    }
    // Only the ends are trimmed: a blank between letters is reported as unknown. Empty or blank
    // input gives an empty set without an error.
    std::u32string cps = text::decode(text::trim(input));
    std::set<std::string> result;
    // Collected in a set so that the message names each unknown character once, in code point
    // order.
    std::set<char32_t> unknown;
    for (char32_t c : cps) {
        if (letters().find(c) == std::u32string::npos)
            unknown.insert(c);
        else
            result.insert(text::encode(c));
    }
    if (!unknown.empty()) {
        std::string msg = "알 수 없는 요일: ";
        for (char32_t c : unknown) msg += text::encode(c);
        throw ValidationError(msg);
    }
    return result;
}

// Month arithmetic does not clamp (31 January + 1 month is not a date): the day is clamped here.
Date add_months(Date day, std::int64_t months) {
    const YearMonth shifted = year_month(day) + std::chrono::months{months};
    // 31 January 2026 plus one month gives 28 February 2026.
    return shifted / std::min(day.day(), (shifted / std::chrono::last).day());
}

Date month_period_end(Date start, std::int64_t months) {
    Date shifted = add_months(start, months);
    // A clamped day is already the last of the period: from 31 January 2026 one month ends on 28
    // February. Without clamping the period ends the day before the same day number, so 15 January
    // leads to 14 February.
    if (day_of(start) > days_in_month(year_month(shifted))) return shifted;
    return add_days(shifted, -1);
}

Date last_day_of_month(YearMonth month) { return last_day(month); }

std::vector<Date> days_between(Date start, Date end) {
    std::vector<Date> out;
    std::int64_t n = days_from(start, end);
    // A reversed range is empty, while equal dates give one day.
    if (n < 0) return out;
    out.reserve(static_cast<size_t>(n) + 1);
    for (std::int64_t i = 0; i <= n; ++i) out.push_back(add_days(start, i));
    return out;
}

std::optional<std::pair<Date, Date>> overlap(Date a_start, Date a_end, Date b_start, Date b_end) {
    Date s = std::max(a_start, b_start);
    Date e = std::min(a_end, b_end);
    // Both ends belong to the ranges, so sharing a single day is an overlap.
    if (s <= e) return std::make_pair(s, e);
    return std::nullopt;
}

WorkPattern::WorkPattern(const std::set<std::string>& workdays, std::string weekly_holiday)
    : WorkPattern(letter_bits(workdays), std::move(weekly_holiday)) {}

WorkPattern::WorkPattern(unsigned workday_bits, std::string weekly_holiday) : weekly_holiday_(std::move(weekly_holiday)) {
    // Bits above Sunday are dropped before the zero test and the popcount, so both see the same
    // seven days as mask_.
    workday_bits &= 0x7F;
    if (!workday_bits) throw ValidationError("소정근로요일을 하나 이상 올바르게 입력하세요");
    for (std::size_t i = 0; i < 7; ++i) mask_[i] = (workday_bits >> i) & 1u;
    weekly_workdays_ = std::popcount(workday_bits);
    holiday_index_ = letter_index(weekly_holiday_);
    // Must come before the overlap test below, which uses the index to read mask_.
    if (holiday_index_ < 0)
        throw ValidationError("주휴일은 한 글자여야 합니다: " + text::quoted(weekly_holiday_));
    if (mask_[static_cast<size_t>(holiday_index_)])
        throw ValidationError("주휴일과 소정근로요일이 겹칩니다");
}

std::int64_t WorkPattern::count_paid_days(Date start, Date end) const {
    std::int64_t n = days_from(start, end) + 1;
    if (n <= 0) return 0;
    int per_week = 0;
    for (int i = 0; i < 7; ++i) per_week += (mask_[static_cast<size_t>(i)] || i == holiday_index_);
    // Any seven consecutive days hold each weekday once, so whole weeks need no calendar. With
    // Monday to Friday work and a Sunday holiday, ten days from a Wednesday give 6 for the full
    // week plus 3 for Wednesday to Friday, 9 in all.
    std::int64_t count = (n / 7) * per_week;
    // The days left over begin on the same weekday as start, because whole weeks were removed.
    int first = weekday_index(start);
    for (std::int64_t i = 0; i < n % 7; ++i) {
        int w = static_cast<int>((first + i) % 7);
        count += (mask_[static_cast<size_t>(w)] || w == holiday_index_);
    }
    return count;
}

std::int64_t WorkPattern::month_paid_days(YearMonth month) const {
    return count_paid_days(first_day(month), last_day(month));
}

}  // namespace kelvo::rules::workdays
