// The record's fields, the conversions from screen values and stored maps, and the case file.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>
#include <variant>

#include "kelvo/case/model.h"
#include "kelvo/atomic_file.h"
#include "kelvo/rules/monthly.h"
#include "kelvo/text.h"
#include "kelvo/version.h"

namespace kelvo::cases::model {

namespace {

using Member = std::variant<std::string CaseData::*, double CaseData::*, std::int64_t CaseData::*,
                            bool CaseData::*, Amounts CaseData::*, std::vector<Json> CaseData::*>;

// Links a key of the case file to a record member. The pointer's type also selects the conversion,
// so no separate type tag has to be kept in step.
struct Field {
    const char* name;
    Member member;
};

// Declaration order: the key order of the case file and the order of conversions.
const std::vector<Field>& fields() {
    // Reading, writing and form conversion all loop over this list; a member left out of it is
    // neither loaded nor saved.
    static const std::vector<Field> f{
        {"name", &CaseData::name},
        {"gender", &CaseData::gender},
        {"birth", &CaseData::birth},
        {"address", &CaseData::address},
        {"phone_mobile", &CaseData::phone_mobile},
        {"first_hired", &CaseData::first_hired},
        {"job_type", &CaseData::job_type},
        {"contract_type", &CaseData::contract_type},
        {"start", &CaseData::start},
        {"end", &CaseData::end},
        {"workplace", &CaseData::workplace},
        {"duties", &CaseData::duties},
        {"work_form", &CaseData::work_form},
        {"daily_hours", &CaseData::daily_hours},
        {"workdays", &CaseData::workdays},
        {"weekly_holiday", &CaseData::weekly_holiday},
        {"begin_time", &CaseData::begin_time},
        {"end_time", &CaseData::end_time},
        {"break_time", &CaseData::break_time},
        {"bank", &CaseData::bank},
        {"account", &CaseData::account},
        {"extension_start", &CaseData::extension_start},
        {"original_worker", &CaseData::original_worker},
        {"leave_kind", &CaseData::leave_kind},
        {"leave_start", &CaseData::leave_start},
        {"leave_end", &CaseData::leave_end},
        {"signed_on", &CaseData::signed_on},
        {"employer_kind", &CaseData::employer_kind},
        {"employer_org", &CaseData::employer_org},
        {"employer_name", &CaseData::employer_name},
        {"institution", &CaseData::institution},
        {"weekly_holiday_basis", &CaseData::weekly_holiday_basis},
        {"pay_grade_selection", &CaseData::pay_grade_selection},
        {"amounts", &CaseData::amounts},
        {"settlement_month", &CaseData::settlement_month},
        {"absent_dates", &CaseData::absent_dates},
        {"paid_leave_dates", &CaseData::paid_leave_dates},
        {"weekly_holiday_granted", &CaseData::weekly_holiday_granted},
        {"weekly_holiday_denied", &CaseData::weekly_holiday_denied},
        {"weekly_holiday_reason", &CaseData::weekly_holiday_reason},
        {"extra_paid_holidays_by_month", &CaseData::extra_paid_holidays_by_month},
        {"month_paid_days_overrides", &CaseData::month_paid_days_overrides},
        {"counted_paid_days_overrides", &CaseData::counted_paid_days_overrides},
        {"school_calendar", &CaseData::school_calendar},
        {"longevity_years", &CaseData::longevity_years},
        {"family_spouse", &CaseData::family_spouse},
        {"family_children", &CaseData::family_children},
        {"family_other_dependents", &CaseData::family_other_dependents},
        {"regular_bonus_eligible", &CaseData::regular_bonus_eligible},
        {"holiday_bonus_eligible", &CaseData::holiday_bonus_eligible},
    };
    return f;
}

// The scalar kind of a field, or nothing for `amounts` and `school_calendar`.
std::optional<Kind> kind_of(const Member& m) {
    // The numbers are positions in the Member variant, so reordering its alternatives means
    // changing these cases as well.
    switch (m.index()) {
        case 0: return Kind::TEXT;
        case 1: return Kind::REAL;
        case 2: return Kind::INTEGER;
        case 3: return Kind::BOOLEAN;
        default: return std::nullopt;
    }
}

// Rebuilds an amounts map: exactly the allowance names in order, each an integer.
Json rebuild_amounts(const Json& raw) {
    // Built from the name table, not from the input: unknown names drop out and missing ones
    // become 0. Conversion errors carry the allowance name.
    Json out = Json::object();
    for (auto name : rules::monthly::ALLOWANCE_NAMES) {
        std::string n(name);
        auto it = raw.find(n);
        out[n] = it == raw.end() ? Json(std::int64_t{0}) : coerce(n, Kind::INTEGER, *it);
    }
    return out;
}

// Anything that is not text reads as empty, so callers can treat a missing, null or wrongly typed
// member as blank.
std::string text_of(const Json& v) { return v.is_string() ? v.get<std::string>() : std::string(); }

// The whole-number value of an older layout's member.
std::int64_t legacy_whole(const std::string& member, const Json& v) {
    // Never returns; the declared return type only lets it stand in a return statement. The
    // replacing error handler keeps invalid UTF-8 from raising another error while the message is
    // built.
    auto refuse = [&]() -> std::int64_t {
        std::string shown = v.is_string() ? text::quoted(v.get<std::string>())
                                          : v.dump(-1, ' ', false, Json::error_handler_t::replace);
        throw ValidationError(member + ": 정수로 읽을 수 없습니다 (" + shown + ")");
    };
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    // Tested before the general integer case, which also accepts unsigned values and would wrap
    // one above INT64_MAX to a negative number.
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return refuse();
        return static_cast<std::int64_t>(v.get<std::uint64_t>());
    }
    if (v.is_number_integer()) return v.get<std::int64_t>();
    double d = 0;
    if (v.is_number_float()) {
        d = v.get<double>();
    } else if (v.is_string()) {
        // Text must first read as a real number. It is then tried as an integer, because a double
        // cannot hold every whole number above 2^53 exactly; the real value is used only if that
        // second reading fails.
        try {
            d = coerce(member, Kind::REAL, v).get<double>();
        } catch (const ValidationError&) {
            return refuse();
        }
        std::string t = text::trim(v.get<std::string>());
        try {
            return coerce(member, Kind::INTEGER, Json(t)).get<std::int64_t>();
        } catch (const ValidationError&) {
        }
    } else {
        return refuse();
    }
    // The limit lies just under 2^63, about 9.22e18, which keeps the cast within range; NaN and
    // infinity are refused too. Fractions are cut toward zero, so 12.7 gives 12 and -12.7 gives
    // -12.
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) return refuse();
    return static_cast<std::int64_t>(std::trunc(d));
}

// Invalid UTF-8 is replaced rather than thrown on, so one bad string cannot block saving.
std::string scalar(const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The layout of dump(2), written here so that integers beyond 64 bits kept apart while
// reading (binary values holding their digits) are written back with all their digits.
void write_json(const Json& v, size_t indent, std::string& out) {
    // Must come first: a binary value is not structured, so the next branch would pass it to
    // dump(), which writes it as an object of bytes instead of bare digits.
    if (v.is_binary()) {
        out.append(v.get_binary().begin(), v.get_binary().end());
        return;
    }
    // Empty objects and arrays stay on one line, as dump(2) writes them.
    if (!v.is_structured() || v.empty()) {
        out += v.is_object() ? "{}" : v.is_array() ? "[]" : scalar(v);
        return;
    }
    const bool object = v.is_object();
    out += object ? "{\n" : "[\n";
    bool first = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
        // The comma goes before every element but the first, so none trails the last one.
        if (!first) out += ",\n";
        first = false;
        out.append(indent + 2, ' ');
        if (object) {
            // The key goes through the serializer as a string value to get its quotes and escapes.
            out += scalar(Json(it.key()));
            out += ": ";
        }
        write_json(it.value(), indent + 2, out);
    }
    out += '\n';
    // The closing bracket lines up with the line that opened the value, two spaces left of its
    // members.
    out.append(indent, ' ');
    out += object ? '}' : ']';
}

std::string dump_with_big_integers(const Json& doc) {
    std::string out;
    write_json(doc, 0, out);
    return out;
}

}  // namespace

CaseData CaseData::from_form(const Json& raw) {
    // Screen input is treated more leniently than a stored file: input that is not an object gives
    // a record of defaults, and amounts or a calendar of the wrong type count as empty. Only known
    // fields are copied, so members of the older layout never get through from here.
    Json converted = Json::object();
    const bool is_map = raw.is_object();
    for (const auto& f : fields()) {
        auto kind = kind_of(f.member);
        if (!kind || !is_map) continue;
        auto it = raw.find(f.name);
        if (it != raw.end()) converted[f.name] = coerce(f.name, *kind, *it);
    }
    Json amounts = Json::object();
    if (is_map) {
        auto it = raw.find("amounts");
        if (it != raw.end() && it->is_object()) amounts = *it;
    }
    converted["amounts"] = rebuild_amounts(amounts);
    Json rows = Json::array();
    if (is_map) {
        auto it = raw.find("school_calendar");
        if (it != raw.end() && it->is_array())
            for (const auto& element : *it) {
                // Rows that are not objects are dropped. A kept row holds just the three keys,
                // with empty text for a missing one, so it passes check_school_calendar() later.
                if (!element.is_object()) continue;
                Json row = Json::object();
                for (const char* key : {"kind", "start", "end"}) {
                    auto e = element.find(key);
                    row[key] = e == element.end() ? std::string() : coerce(key, Kind::TEXT, *e).get<std::string>();
                }
                rows.push_back(std::move(row));
            }
    }
    converted["school_calendar"] = std::move(rows);
    // Ends in the same path as a loaded file, so both sources share its checks and normalization.
    // The values converted above go through coerce() a second time there.
    return from_dict(converted);
}

namespace {

// Every typed member converted to its field's kind; a text member must be text or null.
void coerce_members(Json& work) {
    for (const auto& f : fields()) {
        auto kind = kind_of(f.member);
        if (!kind) continue;
        auto it = work.find(f.name);
        // A missing member stays missing, which leaves the record's default in place when the
        // members are assigned.
        if (it == work.end()) continue;
        // Checked before coerce() so that a number or list in a text field is refused instead of
        // being converted.
        if (*kind == Kind::TEXT && !(it->is_string() || it->is_null()))
            throw ValidationError(std::string(f.name) + ": 문자열이어야 합니다");
        *it = coerce(f.name, *kind, *it);
    }
}

// The amounts as an object of the fixed allowances.
void rebuild_amounts_member(Json& work) {
    auto it = work.find("amounts");
    Json amounts = Json::object();
    // A missing member gives all allowances at 0, but one that is present and not an object, null
    // included, is refused.
    if (it != work.end()) {
        if (!it->is_object()) throw ValidationError("기준월액의 저장 형식이 올바르지 않습니다");
        amounts = *it;
    }
    work["amounts"] = rebuild_amounts(amounts);
}

// The school calendar: a list of objects whose kind, start and end are texts when present.
void check_school_calendar(const Json& work) {
    auto it = work.find("school_calendar");
    if (it == work.end()) return;
    if (!it->is_array()) throw ValidationError("학교 일정은 목록이어야 합니다");
    // Counts from 1, as the message names the row the way a user would count it.
    size_t n = 0;
    for (const auto& row : *it) {
        ++n;
        bool ok = row.is_object();
        if (ok)
            for (const char* key : {"kind", "start", "end"}) {
                auto e = row.find(key);
                // A missing key is accepted but a null one is not, unlike the text fields of the
                // record.
                ok = ok && (e == row.end() || e->is_string());
            }
        if (!ok) throw ValidationError("학교 일정 " + std::to_string(n) + "행의 저장 형식이 올바르지 않습니다");
    }
}

// Members of an older layout held one value for the settlement month, now kept per month:
// each moves to its month-keyed member unless that already has a value. Returns the month.
std::optional<Date> migrate_single_month_values(Json& work) {
    std::optional<Date> month;
    if (auto it = work.find("settlement_month"); it != work.end()) month = parse_month(text_of(*it));
    // Without a settlement month there is no key to file the old values under, so they are not
    // carried over.
    if (!month) return month;
    const std::string m = month_text(year_month(*month));
    struct Legacy {
        const char* old_member;
        const char* new_member;
        bool carries_zero;
    };
    // The flag tells whether 0 means something. No extra holidays is the same as no entry, while
    // an override of 0 paid days is a real setting and has to be kept.
    for (const Legacy& l : {Legacy{"extra_paid_holidays", "extra_paid_holidays_by_month", false},
                            Legacy{"month_paid_days_override", "month_paid_days_overrides", true},
                            Legacy{"counted_paid_days_override", "counted_paid_days_overrides", true}}) {
        auto it = work.find(l.old_member);
        if (it == work.end() || it->is_null() || (it->is_string() && text::trim(it->get<std::string>()).empty()))
            continue;
        // Read before the target is looked at, so an unreadable old value is refused even when the
        // newer member would win.
        std::int64_t value = legacy_whole(l.old_member, *it);
        if (!l.carries_zero && value == 0) continue;
        auto target = work.find(l.new_member);
        // Writes the month, an equals sign and the number, the text form of the month-keyed
        // members. A value already there is left alone.
        if (target == work.end() || text::trim(text_of(*target)).empty())
            work[l.new_member] = m + "=" + std::to_string(value);
    }
    return month;
}

// The checked members copied into a case record.
CaseData assign_members(const Json& work) {
    // Starts from the record's defaults and overwrites only the members present. The conversions
    // must have run before: get() on a wrong type would throw the JSON library's own error instead
    // of a ValidationError.
    CaseData c;
    for (const auto& f : fields()) {
        auto it = work.find(f.name);
        if (it == work.end()) continue;
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(c.*member)>;
                // The branch is chosen at compile time for each member type, since the map and the
                // row list need their own copying.
                if constexpr (std::is_same_v<T, Amounts>) {
                    Amounts a;
                    for (auto e = it->begin(); e != it->end(); ++e) a[e.key()] = e.value().template get<Won>();
                    c.*member = std::move(a);
                } else if constexpr (std::is_same_v<T, std::vector<Json>>) {
                    c.*member = std::vector<Json>(it->begin(), it->end());
                } else {
                    c.*member = it->template get<T>();
                }
            },
            f.member);
    }
    return c;
}

}  // namespace

CaseData CaseData::from_dict(const Json& raw) {
    if (!raw.is_object()) throw ValidationError("저장파일의 최상위 형식은 객체여야 합니다");
    // The steps work on a copy and in a fixed order: the members are converted first, so that the
    // migration finds the settlement month as text, and all checks precede the assignment.
    Json work = raw;
    coerce_members(work);
    rebuild_amounts_member(work);
    check_school_calendar(work);
    const std::optional<Date> month = migrate_single_month_values(work);

    CaseData c = assign_members(work);
    // Whatever the stored file says, the institution is set to the school value.
    c.institution = std::string(rules::tables::text(rules::tables::Institution::SCHOOL));
    // Rewrites the month in its standard text form; if none could be read, the stored text stays
    // as it was.
    if (month) c.settlement_month = month_text(year_month(*month));
    Amounts whole;
    for (auto name : rules::monthly::ALLOWANCE_NAMES) {
        auto it = c.amounts.find(std::string(name));
        whole[std::string(name)] = it == c.amounts.end() ? 0 : it->second;
    }
    c.amounts = std::move(whole);
    return c;
}

Json CaseData::to_dict() const {
    Json j = Json::object();
    // Not in the field list, so it is written for information and ignored when the file is read
    // back.
    j["_app_version"] = std::string(APP_VERSION);
    for (const auto& f : fields()) {
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(this->*member)>;
                if constexpr (std::is_same_v<T, Amounts>) {
                    // Builds the object by hand to keep the map's own order of names.
                    Json a = Json::object();
                    for (const auto& [k, v] : this->*member) a[k] = v;
                    j[f.name] = std::move(a);
                } else if constexpr (std::is_same_v<T, std::vector<Json>>) {
                    Json rows = Json::array();
                    for (const auto& r : this->*member) rows.push_back(r);
                    j[f.name] = std::move(rows);
                } else {
                    j[f.name] = this->*member;
                }
            },
            f.member);
    }
    return j;
}

std::string CaseData::to_json() const {
    std::string out = dump_with_big_integers(to_dict());
#ifdef _WIN32
    // Line ends become CRLF on Windows. JSON escapes line breaks inside strings, so only those of
    // the layout are changed. The extra sixteenth is a guess at the number of lines that saves
    // regrowing the buffer.
    std::string crlf;
    crlf.reserve(out.size() + out.size() / 16);
    for (char ch : out) {
        if (ch == '\n') crlf += '\r';
        crlf += ch;
    }
    out = std::move(crlf);
#endif
    return out;
}

// The text is complete before the write begins, so a failure while building it leaves the existing
// file untouched.
void CaseData::save(const std::filesystem::path& path) const { write_file_atomically(path, to_json()); }

CaseData CaseData::load(const std::filesystem::path& path) {
    std::string bytes;
    try {
        bytes = read_file(path);
    } catch (const std::filesystem::filesystem_error& e) {
        // Turns a file system error into the error type used for bad input, so callers can report
        // both the same way. Parsing stays outside the try block and raises its own errors.
        throw ValidationError("저장파일을 읽을 수 없습니다 (" + reason_text(e.code()) + ")");
    }
    return from_dict(parse_case_json(bytes));
}

}  // namespace kelvo::cases::model
