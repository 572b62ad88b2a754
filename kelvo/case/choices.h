// The fixed selection lists that the input screens offer, in their order.
#pragma once

#include <array>
#include <string_view>

namespace kelvo::cases::choices {

// The size must match the number of entries. With too few, the rest become empty texts and
// contains() would accept an empty value; with too many, the code does not compile.
inline constexpr std::array<std::string_view, 29> JOB_TYPES{
    "특수교육지도사", "특수교육종일반강사", "특수교육관련서비스지원가", "특수교육지원센터행정실무사",
    "유치원방과후전담사", "영상기사", "교육복지조정자", "교육복지사", "영양사", "조리사",
    "조리실무사", "생활인권전문상담사", "행정실무사", "학부모상담사", "방과후학교지원센터전담요원",
    "초등보육전담사", "늘봄행정실무사", "사서", "운전원", "통학차량실무사", "시설관리(보조)원",
    "급식(배식)보조원", "기숙사사감", "실습보조원", "학부모지원전문가", "당직전담(경비)원", "청소원",
    "안내원", "기타"};
inline constexpr std::array<std::string_view, 3> CONTRACT_TYPES{"기간제근로자", "기간제근로자(대체)", "무기계약"};
inline constexpr std::array<std::string_view, 2> GENDERS{"남", "여"};
// The second text is compared literally in case_interpretation.cpp to decide whether vacations and
// cleaning days apply, so both places must change together.
inline constexpr std::array<std::string_view, 2> WORK_FORMS{"상시근무자", "방학 중 비근무자"};
inline constexpr std::array<std::string_view, 7> WEEKDAYS{"월", "화", "수", "목", "금", "토", "일"};
inline constexpr std::array<std::string_view, 2> EMPLOYER_KINDS{"학교장", "교육지원청교육장"};
inline constexpr std::array<std::string_view, 10> LEAVE_KINDS{
    "육아휴직", "질병휴직", "출산휴가", "육아기 근로시간 단축", "가족돌봄휴직",
    "연차",     "병가",     "가족돌봄휴가", "학습휴가", "기타"};
inline constexpr std::array<std::string_view, 2> WEEKLY_HOLIDAY_BASIS{"주 소정근로시간÷5", "1일 소정근로시간"};
// selected_pay_grade() compares the last two literally and treats other text as automatic.
inline constexpr std::array<std::string_view, 3> PAY_GRADE_CHOICES{"직종 기준 자동", "1유형", "2유형"};
// calendar_periods() matches these texts against the "kind" of each calendar row.
inline constexpr std::array<std::string_view, 2> CALENDAR_KINDS{"방학기간", "청소일"};

template <size_t N>
bool contains(const std::array<std::string_view, N>& list, std::string_view value) {
    // The match is exact, with no trimming.
    for (auto v : list)
        if (v == value) return true;
    return false;
}

}  // namespace kelvo::cases::choices
