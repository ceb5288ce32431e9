// Writes what the pattern reader must know of the matcher on this machine,
// asked of the matcher itself at build time, so that no pattern pays for
// asking it: the units of the sets the reader judges repeats by, the units
// a name is made of, and the pairs of partners that the engine's fold takes
// for one another and the matcher's caseless backreference does not. Built
// and run apart from the engine, after the table of letter cases; the
// build keeps what it writes on standard output.
//
//     matcher_tables > OUTPUT.h
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "letter_case_table.h"
#include "pattern_grammar.h"

namespace {

namespace cases = engine::letter_case_table;
using Pairs = std::vector<std::pair<char16_t, char16_t>>;

// One pattern, compiled as a replace's is, asked whether it takes the
// whole of a few units.
class Matcher {
public:
    explicit Matcher(std::u16string_view source) {
        int error;
        PCRE2_SIZE offset;
        code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(),
                              PCRE2_UCP | PCRE2_NEVER_UTF | PCRE2_ANCHORED, &error, &offset, nullptr);
        if (code_) data_ = pcre2_match_data_create_from_pattern(code_, nullptr);
        if (data_) return;
        pcre2_code_free(code_);
        throw std::runtime_error("the matcher did not compile one of its questions");
    }
    Matcher(const Matcher&) = delete;
    Matcher& operator=(const Matcher&) = delete;
    ~Matcher() {
        pcre2_match_data_free(data_);
        pcre2_code_free(code_);
    }
    bool takes(std::u16string_view units) const {
        const int found = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(units.data()), units.size(), 0,
                                      PCRE2_ENDANCHORED, data_, nullptr);
        if (found < 0 && found != PCRE2_ERROR_NOMATCH) throw std::runtime_error("the matcher failed a question");
        return found >= 0;
    }

private:
    pcre2_code* code_ = nullptr;
    pcre2_match_data* data_ = nullptr;
};

// Every unit the class of `members` takes, in ascending order.
std::u16string class_units(std::u16string_view members) {
    const Matcher matcher(u"[" + std::u16string(members) + u"]");
    std::u16string units;
    for (uint32_t unit = 0; unit < 0x10000; ++unit) {
        const char16_t one = char16_t(unit);
        if (matcher.takes({&one, 1})) units += one;
    }
    return units;
}

std::u16string_view set_members(char16_t letter) {
    for (const engine::SetEscape& set : engine::kSetEscapes)
        if (set.letter == letter && !set.negated) return set.units;
    throw std::runtime_error("the grammar has no set escape of that letter");
}

// Every two partners in either order that the matcher's backreference
// without regard to case does not take for one another, in ascending order.
Pairs unfolded_pairs() {
    const Matcher matcher(u"(?s)(.)(?i:\\1)");
    Pairs unfolded;
    for (size_t i = 0; i < std::size(cases::kPartnered); ++i)
        for (size_t k = 0; k < cases::kClassSize[i]; ++k) {
            const char16_t a = cases::kPartnered[i], b = cases::kClassMembers[cases::kClassStart[i] + k];
            const char16_t pair[2] = {a, b};
            if (a != b && !matcher.takes({pair, 2})) unfolded.emplace_back(a, b);
        }
    return unfolded;
}

void write_units(std::FILE* file, const char* name, const std::u16string& units) {
    std::fprintf(file, "inline constexpr char16_t %s[] = {", name);
    for (size_t i = 0; i < units.size(); ++i) std::fprintf(file, "%s0x%04x,", i % 12 ? " " : "\n    ", unsigned(units[i]));
    std::fprintf(file, "\n};\n");
}

void write_bits(std::FILE* file, const char* name, const std::u16string& units) {
    std::vector<uint64_t> bits(0x10000 / 64);
    for (char16_t unit : units) bits[unit >> 6] |= uint64_t(1) << (unit & 63);
    std::fprintf(file, "inline constexpr uint64_t %s[%zu] = {", name, bits.size());
    for (size_t i = 0; i < bits.size(); ++i)
        std::fprintf(file, "%s0x%llxull,", i % 6 ? " " : "\n    ", static_cast<unsigned long long>(bits[i]));
    std::fprintf(file, "\n};\n");
}

void write_tables(std::FILE* file) {
    const Pairs unfolded = unfolded_pairs();
    std::fprintf(file,
                 "// Made at build time by asking the matcher on this machine; never edit it.\n"
                 "#pragma once\n\n#include <cstdint>\n\nnamespace engine::matcher_tables {\n\n"
                 "// The units of \\s and of \\d, in ascending order.\n");
    write_units(file, "kSpaces", class_units(set_members(u's')));
    write_units(file, "kDigits", class_units(set_members(u'd')));
    std::fprintf(file, "\n// The units a word is made of where \\b stands, one bit a unit.\n");
    write_bits(file, "kBoundaryUnitBits", class_units(engine::kBoundaryUnits));
    std::fprintf(file,
                 "\n// (a, b) in ascending order: the fold takes them for one another, the\n"
                 "// matcher's caseless backreference does not. A list of none holds (0, 0),\n"
                 "// which no comparison asks for.\n"
                 "inline constexpr char16_t kUnfoldedPairs[][2] = {\n");
    for (const auto& [a, b] : unfolded) std::fprintf(file, "    {0x%04x, 0x%04x},\n", unsigned(a), unsigned(b));
    if (unfolded.empty()) std::fprintf(file, "    {0, 0},\n");
    std::fprintf(file, "};\n\n}  // namespace engine::matcher_tables\n");
}

}  // namespace

int main() {
    try {
        write_tables(stdout);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "matcher_tables: %s\n", error.what());
        return 1;
    }
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
}
