// The qualifier of a reference read into its parts: the workbook, the sheet
// or the span of sheets it names. Every road that renames, removes, copies
// or moves what references name reads a qualifier here, so no two of them
// can disagree on what one names.
#include <optional>
#include <string>
#include <string_view>

#include "ascii_case.h"
#include "formula_references.h"
#include "reference_text.h"

namespace engine::reference_text {
namespace {

// What a removal writes in place of a sheet's name.
constexpr std::string_view kGone = "#REF!";

// A sheet's name as a word or a quoted name standing at i, quotes taken off,
// and where it ends.
struct NameAt {
    std::string name;
    size_t end;
    bool quoted;
};
std::optional<NameAt> sheet_name_at(std::string_view formula, size_t i) {
    if (i >= formula.size()) return std::nullopt;
    const Token t = token_at(formula, i);
    if (t.kind != Token::Kind::Word && !(t.kind == Token::Kind::Quoted && t.closed)) return std::nullopt;
    std::string name = name_of(formula, t);
    if (name.empty()) return std::nullopt;
    return NameAt{std::move(name), t.end, t.kind == Token::Kind::Quoted};
}

// A quoted name holds all of a qualifier but its '!': another workbook's
// name and path up to the ']' after its last '[', then a sheet or a span.
// No sheet's name holds '[', ']' or ':', so each marks what it parts.
bool read_quoted(std::string name, SheetQualifier& q) {
    if (const size_t open = name.rfind('['); open != std::string::npos) {
        const size_t close = name.find(']', open);
        if (close == std::string::npos) return false;
        q.book = name.substr(0, close + 1);
        name.erase(0, close + 1);
        if (name.empty()) return true;  // the workbook's own name follows
    }
    if (const size_t colon = name.find(':'); colon != std::string::npos) {
        q.first = name.substr(0, colon);
        q.last = name.substr(colon + 1);
        return !q.first.empty() && !q.last.empty();
    }
    q.first = std::move(name);
    return true;
}

}  // namespace

std::optional<SheetQualifier> qualifier_starting(std::string_view formula, const Token& t) {
    SheetQualifier q;
    q.begin = t.begin;
    size_t at = t.begin;
    if (t.kind == Token::Kind::Other && formula[at] == '[') {
        at = end_of_brackets(formula, at);
        if (formula[at - 1] != ']') return std::nullopt;
        q.book = std::string(formula.substr(t.begin, at - t.begin));
        if (at < formula.size() && formula[at] == '!') {  // a name of that workbook's own
            q.end = at + 1;
            return q;
        }
    } else if (t.kind == Token::Kind::Other && equals_ignoring_case(formula.substr(at, kGone.size()), kGone)) {
        q.end = at + kGone.size();  // the cells of a sheet that went, which name none
        return q;
    } else if (t.kind != Token::Kind::Word && t.kind != Token::Kind::Quoted) {
        return std::nullopt;
    } else if (t.begin > 0 && formula[t.begin - 1] == '#') {
        return std::nullopt;  // the REF of #REF!, read above
    }
    const std::optional<NameAt> first = sheet_name_at(formula, at);
    if (!first) return std::nullopt;
    at = first->end;
    std::optional<NameAt> last;
    if (at < formula.size() && formula[at] == ':') {
        last = sheet_name_at(formula, at + 1);
        if (!last) return std::nullopt;
        at = last->end;
    }
    if (at >= formula.size() || formula[at] != '!') return std::nullopt;
    q.end = at + 1;
    if (last) {
        q.first = first->name;
        q.last = last->name;
    } else if (first->quoted && !q.other_book()) {
        if (!read_quoted(first->name, q)) return std::nullopt;
    } else {
        q.first = first->name;
    }
    // No sheet's name holds these: a text that reads so names none.
    for (const std::string* name : {&q.first, &q.last})
        if (name->find_first_of("[]:") != std::string::npos) return std::nullopt;
    return q;
}

std::string rewritten_qualifiers(std::string_view formula, const QualifierRewrite& rewrite) {
    std::string out;
    walk_qualifiers(
        formula,
        [&](const SheetQualifier& q) {
            if (const std::optional<std::string> to = rewrite(q)) out += *to;
            else out.append(formula, q.begin, q.end - q.begin);
            return q.end;
        },
        [&](const Token& t) {
            out.append(formula, t.begin, t.end - t.begin);
            return t.end;
        });
    return out;
}

std::string written_qualifier(const std::string& first, const std::string& last) {
    if (last.empty()) return quoted_sheet_name(first);
    if (quoted_sheet_name(first) == first && quoted_sheet_name(last) == last) return first + ":" + last;
    return quoted_sheet_name(first + ":" + last);
}

std::optional<Qualifier> qualifier_at(std::string_view text, size_t i) {
    if (i >= text.size()) return Qualifier{"", i};
    const Token t = token_at(text, i);
    if (const std::optional<SheetQualifier> q = qualifier_starting(text, t)) {
        if (q->other_book() || q->span() || q->gone()) return std::nullopt;
        return Qualifier{q->first, q->end};
    }
    if (t.kind == Token::Kind::Quoted) return std::nullopt;
    return Qualifier{"", i};
}

}  // namespace engine::reference_text
