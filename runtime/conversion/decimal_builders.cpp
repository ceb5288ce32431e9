/*
 * Converts between decimal digits and the 96-bit record using integer arithmetic. Reading a record
 * divides its three words by ten until nothing is left, then hands out digits, scale and sign.
 * Building one starts with sign, exponent and rounding position, takes the digits in groups, and
 * ends by rounding, scaling and writing. The position must come first, because it decides whether
 * a digit enters the mantissa, becomes the rounding digit or just marks a remainder. Counters are
 * not reset, so each number fed as digits needs a fresh builder.
 */
#include "decimal_builders.h"

#include <cmath>
#include <cstring>

namespace {
// This is 79228162514264337593543950335, itself 29 digits long, so a 29-digit coefficient may or
// may not fit.
constexpr unsigned __int128 kMaxMantissa = (static_cast<unsigned __int128>(1) << 96) - 1;
constexpr int32_t kMaxDigits = 29;
}  // namespace

uint64_t TenPow::pow(uint32_t n) {
    uint64_t result = 1;
    uint64_t base = 10;
    while (n) {
        if (n & 1) result *= base;
        base *= base;
        n >>= 1;
    }
    return result;
}

void DecimalArgInBuilder::assign(const ClrDecimalValue* value) {
    m_value = *value;
    uint32_t words[3] = {m_value.hi, m_value.mid, m_value.lo};
    uint8_t reversed[32];
    int32_t count = 0;
    do {
        uint64_t remainder = 0;
        // Long division by ten, highest word first: the remainder carries into the next word, and
        // the last one is the next digit from the right. Zero still yields one digit.
        for (uint32_t& word : words) {
            uint64_t current = (remainder << 32) | word;
            word = static_cast<uint32_t>(current / 10);
            remainder = current % 10;
        }
        reversed[count++] = static_cast<uint8_t>(remainder);
    } while (words[0] | words[1] | words[2]);
    for (int32_t i = 0; i < count; ++i) m_digits[i] = reversed[count - 1 - i];
    m_length = count;
    m_value.lo = m_value.mid = m_value.hi = 0;
    m_scale = static_cast<int32_t>((m_value.flags >> 16) & 0xFF);
    m_sign = static_cast<int32_t>(m_value.flags >> 31);
}

DecimalArgOutBuilder::DecimalArgOutBuilder(ClrDecimalValue* out) : m_out(out) { *m_out = ClrDecimalValue{}; }

void DecimalArgOutBuilder::begin_accept_decimal(int32_t sign, int64_t exponent, int64_t round_digit) {
    m_sign = sign ? 1 : 0;
    m_exponent = exponent;
    m_round_digit = round_digit;
}

void DecimalArgOutBuilder::accept_digit(uint32_t digit) {
    ++m_accepted;
    // With rounding digit 3, the digits 1, 2, 5, 7 leave mantissa 12, rounding digit 5 and the
    // sticky flag set, which rounds to 13.
    if (m_round_digit < 0 || m_accepted < m_round_digit) {
        m_mantissa = m_mantissa * 10 + digit;
        ++m_kept;
    } else if (m_accepted == m_round_digit) {
        m_rounding = digit;
    } else if (digit) {
        m_sticky = true;
    }
}

void DecimalArgOutBuilder::accept_decimal_mantissa(uint32_t group, int32_t count) {
    // A group that reaches the rounding digit is split, since its digits then play different
    // roles.
    bool all_kept = m_round_digit < 0 || m_accepted + count < m_round_digit;
    if (all_kept && count <= 9) {
        m_accepted += count;
        m_kept += count;
        m_mantissa = m_mantissa * TenPow::pow(static_cast<uint32_t>(count)) + group;
        return;
    }
    for (int32_t i = count - 1; i >= 0; --i) accept_digit(group / static_cast<uint32_t>(TenPow::pow(i)) % 10);
}

bool DecimalArgOutBuilder::imul_and_add(uint32_t multiplier, uint32_t addend) {
    m_mantissa = m_mantissa * multiplier + addend;
    if (m_mantissa > kMaxMantissa) m_overflow = true;
    return !m_overflow;
}

// Drops the rounding digit, rounding half to even by it and everything
// after it.
void DecimalArgOutBuilder::round_last() {
    // An exact tie goes to the even neighbour: 12 followed by 5 stays 12, 13 followed by 5 becomes
    // 14.
    bool up = m_rounding > 5 || (m_rounding == 5 && (m_sticky || (m_mantissa & 1)));
    if (up) m_mantissa += 1;
    m_rounding = 0;
    m_sticky = false;
}

bool DecimalArgOutBuilder::is_overflow_estimated() const {
    return m_kept == kMaxDigits && m_exponent < 0 && m_mantissa > kMaxMantissa;
}

bool DecimalArgOutBuilder::move_exponent_to_mantissa() {
    while (m_exponent > 0) {
        uint32_t step = m_exponent >= 9 ? 9 : static_cast<uint32_t>(m_exponent);
        if (!imul_and_add(static_cast<uint32_t>(TenPow::pow(step)), 0)) return false;
        m_exponent -= step;
    }
    return true;
}

bool DecimalArgOutBuilder::end_accept_decimal() {
    // Saved so that a second rounding, one digit shorter, starts from the digits as fed instead of
    // rounding an already rounded value.
    unsigned __int128 unrounded = m_mantissa;
    uint32_t rounding = m_rounding;
    bool sticky = m_sticky;
    round_last();
    if (is_overflow_estimated()) {
        // One digit fewer: the 29th digit becomes the rounding digit and all
        // that followed it counts toward the rounding.
        m_rounding = static_cast<uint32_t>(unrounded % 10);
        m_sticky = rounding != 0 || sticky;
        m_mantissa = unrounded / 10;
        m_kept -= 1;
        m_exponent += 1;
        round_last();
    }
    if (m_mantissa > kMaxMantissa) m_overflow = true;
    if (m_overflow) return false;
    // Must precede the scaling: a zero with a huge exponent would be multiplied over and over
    // without ever overflowing. The sign and scale of a zero are dropped, so -0.00 becomes 0.
    if (is_zero()) {
        m_exponent = 0;
        m_sign = 0;
    }
    if (!move_exponent_to_mantissa()) return false;
    if (m_exponent < -28) return false;
    write_record();
    return true;
}

void DecimalArgOutBuilder::write_record() {
    m_out->lo = static_cast<uint32_t>(m_mantissa);
    m_out->mid = static_cast<uint32_t>(m_mantissa >> 32);
    m_out->hi = static_cast<uint32_t>(m_mantissa >> 64);
    m_out->flags = (static_cast<uint32_t>(m_sign) << 31) | (static_cast<uint32_t>(-m_exponent) << 16);
}

void DecimalArgOutBuilder::accept_long(uint64_t value, int32_t sign) {
    m_out->lo = static_cast<uint32_t>(value);
    m_out->mid = static_cast<uint32_t>(value >> 32);
    m_out->hi = 0;
    m_out->flags = sign ? 0x80000000u : 0;
}

int32_t DecimalArgOutBuilder::accept_double(double value) {
    // NaN gives -1 and a magnitude of 2^96 or more, infinity included, gives 1; neither writes to
    // the record.
    if (std::isnan(value)) return -1;
    if (std::fabs(value) >= 79228162514264337593543950336.0) return 1;
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    m_out->lo = static_cast<uint32_t>(bits);
    m_out->mid = static_cast<uint32_t>(bits >> 32);
    m_out->flags = 1;
    return 0;
}
