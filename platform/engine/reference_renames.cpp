// Renames in formula text: a sheet's name as a reference writes it, and the
// references that follow a renamed sheet or defined name.
#include <algorithm>
#include <optional>
#include <string>

#include "ascii_case.h"
#include "cell_names.h"
#include "formula_references.h"
#include "letter_case.h"
#include "name_rules.h"
#include "reference_text.h"
#include "workbook.h"

namespace engine {

using namespace reference_text;

std::string quoted_sheet_name(const std::string& name) {
    bool plain = !name.empty() && !is_digit(name[0]) && !reads_as_cell_reference(name);
    for (char c : name)
        if (!(is_letter(c) || is_digit(c) || c == '_' || c == '.')) plain = false;
    if (plain) return name;
    std::string out = "'";
    for (char c : name) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

std::string rename_sheet_references(const std::string& formula, const std::string& old_name,
                                    const std::string& new_name) {
    return rename_sheet_references(formula, SheetRenames{{old_name, new_name}});
}

namespace {
// Whether `part` occurs in `text`, letters compared without regard to
// case, as names are.
bool contains_ignoring_case(std::string_view text, std::string_view part) {
    return upper_case(text).find(upper_case(part)) != std::string::npos;
}

// Whether the formula may name the sheet: as it is, or quoted with its
// apostrophes doubled. A text that cannot, as most cannot, is not read
// token by token on every rename.
bool may_name_sheet(const std::string& formula, const std::string& name) {
    if (formula.find('!') == std::string::npos) return false;
    if (contains_ignoring_case(formula, name)) return true;
    if (name.find('\'') == std::string::npos) return false;
    const std::string quoted = quoted_sheet_name(name);
    return contains_ignoring_case(formula, std::string_view(quoted).substr(1, quoted.size() - 2));
}

bool gives_another_name(const std::pair<std::string, std::string>& r) { return r.first != r.second; }

// The qualifier `q` of this workbook's sheets as the renames write it;
// nothing where it names what it named.
std::optional<std::string> renamed_qualifier(const SheetQualifier& q, const SheetRenames& renames, Renaming as) {
    auto rename_of = [&](const std::string& name) -> const std::pair<std::string, std::string>* {
        if (name.empty()) return nullptr;
        for (const auto& r : renames)
            if (same_sheet_name(name, r.first)) return &r;
        return nullptr;
    };
    const auto* first = rename_of(q.first);
    const auto* last = rename_of(q.last);
    if (q.span() && as == Renaming::copies && !(first && last)) return std::nullopt;
    if (!(first && gives_another_name(*first)) && !(last && gives_another_name(*last))) return std::nullopt;
    return written_qualifier(first ? first->second : q.first, last ? last->second : q.last) + "!";
}
}  // namespace

bool renames_any(const SheetRenames& renamed) {
    return std::any_of(renamed.begin(), renamed.end(), [](const auto& r) { return gives_another_name(r); });
}

std::string rename_sheet_references(const std::string& formula, const SheetRenames& renames, Renaming as) {
    if (std::none_of(renames.begin(), renames.end(),
                     [&](const auto& r) { return gives_another_name(r) && may_name_sheet(formula, r.first); }))
        return formula;
    return rewritten_qualifiers(formula, [&](const SheetQualifier& q) {
        return q.other_book() ? std::nullopt : renamed_qualifier(q, renames, as);
    });
}

namespace {
// What a defined name may hold beside what continues any token.
bool continues_name(char c) { return continues_token(c) || c == '\\' || c == '?'; }
}  // namespace

std::vector<std::string> name_words(const std::string& formula) {
    std::vector<std::string> words;
    for (size_t i = 0; i < formula.size();) {
        if (!continues_name(formula[i])) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < formula.size() && continues_name(formula[end])) ++end;
        words.push_back(formula.substr(i, end - i));
        i = end;
    }
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

std::string rename_name_references(const std::string& formula, const std::string& old_name,
                                   const std::string& new_name) {
    if (formula.empty() || formula[0] != '=' || !contains_ignoring_case(formula, old_name)) return formula;
    std::string out;
    bool qualified = false;  // the token follows a sheet's '!'
    walk_tokens(
        formula,
        [&](const Token& t) {
            // Another workbook's name, or a table's column: no defined name of this one.
            size_t end =
                t.kind == Token::Kind::Other && formula[t.begin] == '[' ? end_of_brackets(formula, t.begin) : t.end;
            const bool sheet_or_function = end < formula.size() && (formula[end] == '!' || formula[end] == '(');
            if (t.kind == Token::Kind::Word && !qualified && !sheet_or_function &&
                same_in_any_case(std::string_view(formula).substr(t.begin, end - t.begin), old_name)) {
                out += new_name;
                return end;
            }
            out.append(formula, t.begin, end - t.begin);
            qualified = end < formula.size() && formula[end] == '!';
            if (qualified) out += formula[end++];
            return end;
        },
        continues_name);
    return out;
}

}  // namespace engine
