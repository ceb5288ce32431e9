// Native arithmetic between decimal digits and the .NET Decimal record
// (96-bit mantissa, scale 0..28, sign); no Python calls.
#pragma once

#include <cstdint>

#include "../../abi/records.h"

struct TenPow {
    static uint64_t pow(uint32_t n);
};

// .NET to Python: the decimal digits of a record, most significant first.
class DecimalArgInBuilder {
public:
    explicit DecimalArgInBuilder(const ClrDecimalValue* value) { assign(value); }
    // Reads a copy: the caller's record stays as it was.
    void assign(const ClrDecimalValue* value);

    const uint8_t* mantissa_cbegin() const { return m_digits; }
    int32_t mantissa_length() const { return m_length; }
    int32_t exponent() const { return m_scale; }
    int32_t sign() const { return m_sign; }

private:
    ClrDecimalValue m_value;
    uint8_t m_digits[32];
    int32_t m_length = 0;
    int32_t m_scale = 0;
    int32_t m_sign = 0;
};

// Python to .NET: digits fed most significant first, rounded half to even
// at the rounding digit by everything that follows it.
class DecimalArgOutBuilder {
public:
    explicit DecimalArgOutBuilder(ClrDecimalValue* out);

    // round_digit: the number (from 1) of the first digit not kept; 0 when
    // none is kept and the digits only decide the rounding; -1 when every
    // digit fed is kept.
    void begin_accept_decimal(int32_t sign, int64_t exponent, int64_t round_digit);
    // Feeds the next `count` digits (at most nine) held in `group`.
    void accept_decimal_mantissa(uint32_t group, int32_t count);
    // Rounds, scales and writes the record; false on overflow.
    bool end_accept_decimal();

    bool imul_and_add(uint32_t multiplier, uint32_t addend);
    void round_last();
    bool is_overflow_estimated() const;
    bool is_zero() const { return m_mantissa == 0; }
    bool move_exponent_to_mantissa();

    // Entry points outside the digit path.
    void accept_long(uint64_t value, int32_t sign);
    int32_t accept_double(double value);

private:
    void accept_digit(uint32_t digit);
    void write_record();

    ClrDecimalValue* m_out;
    bool m_overflow = false;
    int64_t m_round_digit = -1;
    int64_t m_exponent = 0;
    int32_t m_sign = 0;
    int64_t m_accepted = 0;
    unsigned __int128 m_mantissa = 0;  // room for 29 digits before rounding
    int32_t m_kept = 0;                // digits in the mantissa
    uint32_t m_rounding = 0;           // the rounding digit
    bool m_sticky = false;             // a non-zero digit after it
};
