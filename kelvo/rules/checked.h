// Overflow-checked arithmetic on 64-bit integers: each step either gives the exact answer
// or says it cannot (false / std::nullopt), and the caller takes an unbounded path.
// The one place in the tree that uses compiler builtins; other compilers get portable code.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

namespace kelvo::rules::checked {

inline constexpr std::int64_t MIN = std::numeric_limits<std::int64_t>::min();
inline constexpr std::int64_t MAX = std::numeric_limits<std::int64_t>::max();

#if defined(__GNUC__) || defined(__clang__)

inline bool add(std::int64_t a, std::int64_t b, std::int64_t& out) { return !__builtin_add_overflow(a, b, &out); }
inline bool sub(std::int64_t a, std::int64_t b, std::int64_t& out) { return !__builtin_sub_overflow(a, b, &out); }
inline bool mul(std::int64_t a, std::int64_t b, std::int64_t& out) { return !__builtin_mul_overflow(a, b, &out); }

#else

inline bool add(std::int64_t a, std::int64_t b, std::int64_t& out) {
    if ((b > 0 && a > MAX - b) || (b < 0 && a < MIN - b)) return false;
    out = a + b;
    return true;
}

inline bool sub(std::int64_t a, std::int64_t b, std::int64_t& out) {
    if ((b < 0 && a > MAX + b) || (b > 0 && a < MIN + b)) return false;
    out = a - b;
    return true;
}

inline bool mul(std::int64_t a, std::int64_t b, std::int64_t& out) {
    if (a != 0 && b != 0) {
        // Compared through division, which cannot overflow except MIN / -1 (ruled out first).
        if ((a == -1 && b == MIN) || (b == -1 && a == MIN)) return false;
        if (a > 0 ? (b > 0 ? a > MAX / b : b < MIN / a) : (b > 0 ? a < MIN / b : a < MAX / b)) return false;
    }
    out = a * b;
    return true;
}

#endif

inline std::optional<std::int64_t> add(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    return add(a, b, out) ? std::optional(out) : std::nullopt;
}

inline std::optional<std::int64_t> mul(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    return mul(a, b, out) ? std::optional(out) : std::nullopt;
}

// floor(a / b) for b > 0.
inline std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// floor(a / 10) * 10: nullopt where that lies below the range.
inline std::optional<std::int64_t> floor_to_10(std::int64_t a) { return mul(floor_div(a, 10), 10); }

}  // namespace kelvo::rules::checked
