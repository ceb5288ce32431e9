// Drives the stand-in spreadsheet engine from commands, so that the tests'
// tables of cases live in pytest. Each argument (or, without arguments, each
// line of standard input) is one command; its words are split on blanks, and
// double quotes group words and take the escapes \" \\ \n \r \t \xHH.
//
// A command prints its result on one line; a refused operation prints
// "error <.NET exception type>: <message>" and the run goes on.
//
// Values are written KIND:TEXT: none, str:TEXT, conv:TEXT (text converted as
// put_value(text, true) does), int:N, int64:N, double:X, bool:true|false,
// date:WORD (the 64-bit date-time word), error:#N/A.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../../platform/engine/cell_moves.h"
#include "../../platform/engine/engine.h"
#include "../../platform/engine/number_format.h"
#include "../../platform/engine/number_text.h"
#include "../../platform/engine/utf8_text.h"

using namespace engine;

namespace {

struct ProbeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::vector<std::string> split_words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool in_word = false, quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (!quoted && (c == ' ' || c == '\t')) {
            if (in_word) words.push_back(word);
            word.clear();
            in_word = false;
            continue;
        }
        in_word = true;
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (quoted && c == '\\' && i + 1 < line.size()) {
            const char e = line[++i];
            if (e == 'n') word += '\n';
            else if (e == 'r') word += '\r';
            else if (e == 't') word += '\t';
            else if (e == 'x' && i + 2 < line.size()) {
                word += char(std::strtol(line.substr(i + 1, 2).c_str(), nullptr, 16));
                i += 2;
            } else word += e;
            continue;
        }
        word += c;
    }
    if (quoted) throw ProbeError("unclosed quote");
    if (in_word) words.push_back(word);
    return words;
}

// "41e2" as the bytes it spells, and a number as that many hex digits.
std::string from_hex(const std::string& digits) {
    std::string out;
    for (size_t i = 0; i + 1 < digits.size(); i += 2) out += char(std::strtol(digits.substr(i, 2).c_str(), nullptr, 16));
    return out;
}
std::string hex(unsigned value, int digits) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*X", digits, value);
    return buffer;
}

std::string quote(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') out += '\\', out += char(c);
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
            out += buffer;
        } else out += char(c);
    }
    return out + "\"";
}

int64_t to_int(const std::string& text) {
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno == ERANGE) throw ProbeError("not an integer: " + text);
    return v;
}

int32_t to_i32(const std::string& text) { return int32_t(to_int(text)); }

CellValue parse_value(const std::string& literal) {
    if (literal == "none") return CellValue();
    const size_t colon = literal.find(':');
    if (colon == std::string::npos) throw ProbeError("value without a kind: " + literal);
    const std::string kind = literal.substr(0, colon), text = literal.substr(colon + 1);
    if (kind == "str") return text;
    if (kind == "conv") return convert_text(text);
    if (kind == "int") return to_i32(text);
    if (kind == "int64") return int64_t(to_int(text));
    if (kind == "double") return std::strtod(text.c_str(), nullptr);
    if (kind == "bool") return text == "true";
    if (kind == "date") return DateTime::from_word(std::strtoull(text.c_str(), nullptr, 10));
    if (kind == "error") return ErrorValue{text};
    throw ProbeError("unknown value kind: " + kind);
}

std::string show_value(const CellValue& value) {
    switch (value.index()) {
        case 0: return "none";
        case 1: return "str:" + quote(std::get<std::string>(value));
        case 2: return "int:" + std::to_string(std::get<int32_t>(value));
        case 3: return "int64:" + std::to_string(std::get<int64_t>(value));
        case 4: return "double:" + format_round_trip(std::get<double>(value));
        case 5: return std::string("bool:") + (std::get<bool>(value) ? "true" : "false");
        case 6: return "date:" + std::to_string(std::get<DateTime>(value).word);
        case 7: return "error:" + std::get<ErrorValue>(value).code;
    }
    return "?";
}

ShiftType parse_shift(const std::string& word) {
    static const std::map<std::string, ShiftType> names = {{"down", ShiftType::Down}, {"left", ShiftType::Left},
                                                           {"none", ShiftType::None}, {"right", ShiftType::Right},
                                                           {"up", ShiftType::Up}};
    auto it = names.find(word);
    return it != names.end() ? it->second : ShiftType(to_i32(word));
}

int32_t parse_format(const std::string& word) {
    if (word == "auto") return formats::kAuto;
    if (word == "csv") return formats::kCsv;
    if (word == "tsv") return formats::kTsv;
    if (word == "xlsx") return formats::kXlsx;
    return to_i32(word);
}

std::string areas_text(const std::vector<CellArea>& areas) {
    if (areas.empty()) return "none";
    std::string out;
    for (const CellArea& a : areas) out += (out.empty() ? "" : " ") + area_name(a);
    return out;
}

class Probe {
public:
    Probe() { books_["wb"] = std::make_unique<Workbook>(); }

    void run(const std::string& line) {
        try {
            const std::vector<std::string> words = split_words(line);
            if (words.empty()) return;
            auto it = commands().find(words[0]);
            if (it == commands().end()) throw ProbeError("unknown command: " + words[0]);
            it->second(*this, words);
        } catch (const EngineError& e) {
            std::cout << "error " << e.type_name() << ": " << e.message() << "\n";
        } catch (const std::exception& e) {
            std::cout << "probe-error: " << e.what() << "\n";
        }
        std::cout.flush();
    }

private:
    using Words = std::vector<std::string>;
    using Command = std::function<void(Probe&, const Words&)>;

    Workbook& book() { return *books_[current_]; }
    WorksheetPtr sheet() {
        if (!sheet_) sheet_ = book().worksheets().get(book().worksheets().active_sheet_index());
        return sheet_;
    }
    Vevad& vevad() { return sheet()->vevad(); }
    // The grid's cells moved as the engine alone moves them: no references follow.
    CellMoves moves() { return CellMoves(*sheet(), References::Stay); }
    static const std::string& arg(const Words& w, size_t i) {
        if (i >= w.size()) throw ProbeError(w[0] + ": missing argument " + std::to_string(i));
        return w[i];
    }
    static void say(const std::string& text) { std::cout << text << "\n"; }

    // "B:2" is sheet 2 of book B; "2" is sheet 2 of the current book.
    WorksheetPtr sheet_ref(const std::string& ref) {
        const size_t colon = ref.find(':');
        if (colon == std::string::npos) return book().worksheets().get(to_i32(ref));
        auto it = books_.find(ref.substr(0, colon));
        if (it == books_.end()) throw ProbeError("no book " + ref.substr(0, colon));
        return it->second->worksheets().get(to_i32(ref.substr(colon + 1)));
    }
    const Vevad& source_of(const Words& w, size_t i) {
        return i < w.size() ? sheet_ref(w[i])->vevad() : vevad();
    }

    std::string dump() {
        std::string out;
        for (const auto& [key, cell] : vevad().cells()) {
            out += (out.empty() ? "" : " ") + cell_index_to_name(key.first, key.second) + "=" + show_value(cell.value);
            if (!cell.formula.empty()) out += "{" + cell.formula + "}";
        }
        return out.empty() ? "empty" : out;
    }

    std::string sheet_names() {
        std::string out;
        for (int32_t i = 0; i < book().worksheets().count(); ++i)
            out += (i ? "|" : "") + book().worksheets().get(i)->name();
        return out;
    }

    static const std::map<std::string, Command>& commands();

    std::map<std::string, std::unique_ptr<Workbook>> books_;
    std::string current_ = "wb";
    WorksheetPtr sheet_;  // the selected sheet; null: the active sheet
};

const std::map<std::string, Probe::Command>& Probe::commands() {
    static const std::map<std::string, Command> table = {
        // ---- workbooks and sheets ----
        {"new", [](Probe& p, const Words& w) {
             p.books_[p.current_] = w.size() > 1 ? std::make_unique<Workbook>(parse_format(w[1]))
                                                 : std::make_unique<Workbook>();
             p.sheet_ = nullptr;
         }},
        {"book", [](Probe& p, const Words& w) {
             p.current_ = arg(w, 1);
             if (!p.books_.count(p.current_)) p.books_[p.current_] = std::make_unique<Workbook>();
             p.sheet_ = nullptr;
         }},
        // ---- text: hex bytes to hex UTF-16 units and back ----
        {"utf16", [](Probe&, const Words& w) {
             std::string units;
             for (char16_t u : utf8_to_utf16(from_hex(arg(w, 1)))) units += hex(u, 4);
             say(units);
         }},
        {"utf8", [](Probe&, const Words& w) {
             const std::string bytes = from_hex(arg(w, 1));
             std::u16string units;
             for (size_t i = 0; i + 1 < bytes.size(); i += 2)
                 units.push_back(static_cast<char16_t>((static_cast<uint8_t>(bytes[i]) << 8) |
                                                       static_cast<uint8_t>(bytes[i + 1])));
             std::string out;
             for (char c : utf16_to_utf8(units)) out += hex(static_cast<uint8_t>(c), 2);
             say(out);
         }},
        {"sheets", [](Probe& p, const Words&) { say(p.sheet_names()); }},
        {"add", [](Probe& p, const Words& w) {
             say(std::to_string(w.size() > 1 ? p.book().worksheets().add(w[1])->index() : p.book().worksheets().add()));
         }},
        {"find", [](Probe& p, const Words& w) { say(std::to_string(p.book().worksheets().index_of(arg(w, 1)))); }},
        {"select", [](Probe& p, const Words& w) {
             auto& sheets = p.book().worksheets();
             WorksheetPtr s = sheets.get(arg(w, 1));
             p.sheet_ = s ? s : sheets.get(to_i32(w[1]));
         }},
        {"sheet", [](Probe& p, const Words&) {
             say(p.sheet()->name() + " " + std::to_string(p.sheet()->index()) + " " +
                 (p.sheet()->workbook() ? "attached" : "detached"));
         }},
        {"rename", [](Probe& p, const Words& w) { p.book().worksheets().get(to_i32(arg(w, 1)))->set_name(arg(w, 2)); }},
        {"remove", [](Probe& p, const Words& w) { p.book().worksheets().remove_at(to_i32(arg(w, 1))); }},
        {"remove-name", [](Probe& p, const Words& w) { p.book().worksheets().remove_by_name(arg(w, 1)); }},
        {"copy-sheet", [](Probe& p, const Words& w) { say(std::to_string(p.book().worksheets().add_copy(to_i32(arg(w, 1))))); }},
        {"move-sheet", [](Probe& p, const Words& w) { p.book().worksheets().move(to_i32(arg(w, 1)), to_i32(arg(w, 2))); }},
        {"active", [](Probe& p, const Words& w) {
             if (w.size() > 1) p.book().worksheets().set_active_sheet_index(to_i32(w[1]));
             else say(std::to_string(p.book().worksheets().active_sheet_index()) + " " + p.book().worksheets().active_sheet_name());
         }},
        {"combine", [](Probe& p, const Words& w) { p.book().combine(*p.books_.at(arg(w, 1))); }},
        {"replace", [](Probe& p, const Words& w) {
             const std::u16string key = engine::text_units(arg(w, 1)), by = engine::text_units(arg(w, 2));
             const engine::TextReplacer replacer({key.data(), key.size(), 2}, {by.data(), by.size(), 2}, {});
             say(std::to_string(p.book().replace(replacer)));
         }},
        // ---- cells ----
        {"put", [](Probe& p, const Words& w) {
             Cell cell(p.sheet(), arg(w, 1));
             const std::string& literal = arg(w, 2);
             const std::string kind = literal.substr(0, literal.find(':'));
             const std::string text = literal.find(':') == std::string::npos ? "" : literal.substr(literal.find(':') + 1);
             if (kind == "none") cell.put_null();
             else if (kind == "str") cell.put_string(text);
             else if (kind == "conv") cell.put_string(text, true);
             else if (kind == "int") cell.put_int(to_i32(text));
             else if (kind == "int64") cell.set_value(to_int(text));
             else if (kind == "double") cell.put_double(std::strtod(text.c_str(), nullptr));
             else if (kind == "bool") cell.put_bool(text == "true");
             else if (kind == "date") cell.put_date_time(std::strtoull(text.c_str(), nullptr, 10));
             else cell.set_value(parse_value(literal));
         }},
        {"put-at", [](Probe& p, const Words& w) {
             Cell(p.sheet(), to_i32(arg(w, 1)), to_i32(arg(w, 2))).set_value(parse_value(arg(w, 3)));
         }},
        {"show", [](Probe& p, const Words& w) {
             Cell cell(p.sheet(), arg(w, 1));
             say(std::string(cell_value_type_name(cell.type())) + " " + show_value(cell.value()) +
                 (cell.is_formula() ? " " + cell.formula() : ""));
         }},
        {"read", [](Probe& p, const Words& w) {
             Cell cell(p.sheet(), arg(w, 1));
             const std::string& what = arg(w, 2);
             if (what == "int") say(std::to_string(cell.int_value()));
             else if (what == "double") say(format_round_trip(cell.double_value()));
             else if (what == "float") say(format_round_trip(cell.float_value()));
             else if (what == "bool") say(cell.bool_value() ? "true" : "false");
             else if (what == "string") say(quote(cell.string_value()));
             else if (what == "date") say(std::to_string(cell.date_time_value().word));
             else if (what == "name") say(cell.name());
             else throw ProbeError("read what?");
         }},
        {"formula", [](Probe& p, const Words& w) { Cell(p.sheet(), arg(w, 1)).set_formula(w.size() > 2 ? w[2] : ""); }},
        // shift-refs FORMULA rows|cols AT COUNT SHEET own|other [BAND_LO BAND_HI]
        {"shift-refs", [](Probe&, const Words& w) {
             const bool rows = arg(w, 2) == "rows";
             const int32_t lo = w.size() > 7 ? to_i32(w[7]) : 0;
             const int32_t hi = w.size() > 8 ? to_i32(w[8]) : (rows ? kMaxColumn : kMaxRow);
             say(shift_references(arg(w, 1), LineEdit{rows, to_i32(arg(w, 3)), to_i32(arg(w, 4)), lo, hi}, arg(w, 5),
                                  arg(w, 6) == "own"));
         }},
        // copy-refs FORMULA ROWS COLUMNS
        {"copy-refs", [](Probe&, const Words& w) {
             say(copied_references(arg(w, 1), to_i32(arg(w, 2)), to_i32(arg(w, 3))));
         }},
        // move-refs FORMULA FROM ROW COLUMN SHEET own|other
        {"move-refs", [](Probe&, const Words& w) {
             say(move_references(arg(w, 1), AreaMove{parse_area(arg(w, 2)), to_i32(arg(w, 3)), to_i32(arg(w, 4))},
                                 arg(w, 5), arg(w, 6) == "own"));
         }},
        {"dump", [](Probe& p, const Words&) { say(p.dump()); }},
        {"state", [](Probe& p, const Words&) {
             say(p.sheet_names() + " / " + p.dump() + " / " + areas_text(p.vevad().merged_areas().areas()));
         }},
        {"extent", [](Probe& p, const Words&) {
             const Vevad& v = p.vevad();
             say(std::to_string(v.min_data_row()) + " " + std::to_string(v.max_data_row()) + " " +
                 std::to_string(v.min_data_column()) + " " + std::to_string(v.max_data_column()) + " " +
                 std::to_string(v.max_row()) + " " + std::to_string(v.max_column()) + " " + std::to_string(v.count()));
         }},
        {"used", [](Probe& p, const Words&) {
             auto used = p.vevad().used_range();
             say(used ? area_name(*used) : "none");
         }},
        {"import", [](Probe& p, const Words& w) {
             std::vector<CellValue> values;
             for (size_t i = 4; i < w.size(); ++i) values.push_back(parse_value(w[i]));
             p.vevad().import_array(values, to_i32(arg(w, 1)), to_i32(arg(w, 2)), arg(w, 3) == "vertical");
         }},
        {"block", [](Probe& p, const Words& w) {
             ValueBlock block(1);
             for (size_t i = 3; i < w.size(); ++i) {
                 if (w[i] == "/") block.emplace_back();
                 else block.back().push_back(parse_value(w[i]));
             }
             p.vevad().write_block(to_i32(arg(w, 1)), to_i32(arg(w, 2)), block);
         }},
        // ---- structure ----
        {"insert-rows", [](Probe& p, const Words& w) { p.moves().insert_rows(to_i32(arg(w, 1)), to_i32(arg(w, 2))); }},
        {"delete-rows", [](Probe& p, const Words& w) { p.moves().delete_rows(to_i32(arg(w, 1)), to_i32(arg(w, 2))); }},
        {"insert-cols", [](Probe& p, const Words& w) { p.moves().insert_columns(to_i32(arg(w, 1)), to_i32(arg(w, 2))); }},
        {"delete-cols", [](Probe& p, const Words& w) { p.moves().delete_columns(to_i32(arg(w, 1)), to_i32(arg(w, 2))); }},
        {"insert-range", [](Probe& p, const Words& w) {
             if (w.size() > 3) p.moves().insert_range(parse_area(arg(w, 1)), to_i32(w[3]), parse_shift(arg(w, 2)));
             else p.moves().insert_range(parse_area(arg(w, 1)), parse_shift(arg(w, 2)));
         }},
        {"delete-range", [](Probe& p, const Words& w) { p.moves().delete_range(parse_area(arg(w, 1)), parse_shift(arg(w, 2))); }},
        {"can-delete", [](Probe& p, const Words& w) {
             say(p.vevad().is_deleting_range_enabled(parse_area(arg(w, 1))) ? "true" : "false");
         }},
        {"copy-rows", [](Probe& p, const Words& w) {
             const Vevad& source = p.source_of(w, 4);
             p.vevad().copy_rows(source, to_i32(arg(w, 1)), to_i32(arg(w, 2)), to_i32(arg(w, 3)));
         }},
        {"copy-cols", [](Probe& p, const Words& w) {
             const Vevad& source = p.source_of(w, 4);
             p.vevad().copy_columns(source, to_i32(arg(w, 1)), to_i32(arg(w, 2)), to_i32(arg(w, 3)));
         }},
        {"copy-range", [](Probe& p, const Words& w) {
             const Vevad& source = p.source_of(w, 4);
             p.vevad().copy_range(source, parse_area(arg(w, 1)), to_i32(arg(w, 2)), to_i32(arg(w, 3)));
         }},
        {"move-range", [](Probe& p, const Words& w) {
             p.moves().move_range(parse_area(arg(w, 1)), to_i32(arg(w, 2)), to_i32(arg(w, 3)));
         }},
        {"clear", [](Probe& p, const Words& w) { p.vevad().clear_range(parse_area(arg(w, 1))); }},
        {"clear-contents", [](Probe& p, const Words& w) { p.vevad().clear_contents(parse_area(arg(w, 1))); }},
        // ---- merges ----
        {"merge", [](Probe& p, const Words& w) {
             const bool check = w.size() > 2 ? w[2] == "1" : true, absorb = w.size() > 3 ? w[3] == "1" : false;
             p.vevad().merge(parse_area(arg(w, 1)), check, absorb);
         }},
        {"merge-size", [](Probe& p, const Words& w) {
             p.vevad().merge(to_i32(arg(w, 1)), to_i32(arg(w, 2)), to_i32(arg(w, 3)), to_i32(arg(w, 4)));
         }},
        {"unmerge", [](Probe& p, const Words& w) { p.vevad().un_merge(parse_area(arg(w, 1))); }},
        {"merges", [](Probe& p, const Words&) { say(areas_text(p.vevad().merged_areas().areas())); }},
        {"merged", [](Probe& p, const Words& w) {
             auto range = Cell(p.sheet(), arg(w, 1)).merged_range();
             say(range ? range->address() : "none");
         }},
        // ---- sizes ----
        {"row-height", [](Probe& p, const Words& w) {
             Row row(p.sheet(), to_i32(arg(w, 1)));
             if (w.size() > 2) row.set_height(std::strtod(w[2].c_str(), nullptr));
             else say(format_round_trip(row.height()));
         }},
        {"col-width", [](Probe& p, const Words& w) {
             Column column(p.sheet(), to_i32(arg(w, 1)));
             if (w.size() > 2) column.set_width(std::strtod(w[2].c_str(), nullptr));
             else say(format_round_trip(column.width()));
         }},
        // ---- number formats ----
        {"format", [](Probe&, const Words& w) { say(quote(format_value(parse_value(arg(w, 2)), arg(w, 1)))); }},
        {"builtin-format", [](Probe&, const Words& w) {
             auto code = builtin_number_format(to_i32(arg(w, 1)));
             say(code ? quote(std::string(*code)) : "none");
         }},
        {"is-date-format", [](Probe&, const Words& w) { say(is_date_time_format(arg(w, 1)) ? "true" : "false"); }},
        // ---- names and indices ----
        {"name-to-index", [](Probe&, const Words& w) {
             const CellPosition pos = cell_name_to_index(arg(w, 1));
             say(std::to_string(pos.row) + " " + std::to_string(pos.column));
         }},
        {"index-to-name", [](Probe&, const Words& w) { say(cell_index_to_name(to_i32(arg(w, 1)), to_i32(arg(w, 2)))); }},
        {"col-to-index", [](Probe&, const Words& w) { say(std::to_string(column_name_to_index(arg(w, 1)))); }},
        {"index-to-col", [](Probe&, const Words& w) { say(column_index_to_name(to_i32(arg(w, 1)))); }},
        {"row-to-index", [](Probe&, const Words& w) { say(std::to_string(row_name_to_index(arg(w, 1)))); }},
        {"index-to-row", [](Probe&, const Words& w) { say(row_index_to_name(to_i32(arg(w, 1)))); }},
        {"area", [](Probe&, const Words& w) {
             const CellArea a = parse_area(arg(w, 1));
             say(std::to_string(a.start_row) + " " + std::to_string(a.start_column) + " " + std::to_string(a.end_row) +
                 " " + std::to_string(a.end_column));
         }},
        // ---- ranges ----
        {"range", [](Probe& p, const Words& w) {
             Range r(p.sheet(), arg(w, 1));
             say(r.address() + " " + std::to_string(r.row_count()) + "x" + std::to_string(r.column_count()) + " " +
                 r.refers_to());
         }},
        {"range-set", [](Probe& p, const Words& w) { Range(p.sheet(), arg(w, 1)).set_value(parse_value(arg(w, 2))); }},
        {"range-values", [](Probe& p, const Words& w) {
             std::string out;
             for (const auto& row : Range(p.sheet(), arg(w, 1)).values()) {
                 if (!out.empty()) out += " /";
                 for (const CellValue& v : row) out += (out.empty() ? "" : " ") + show_value(v);
             }
             say(out);
         }},
        {"range-move", [](Probe& p, const Words& w) {
             Range r(p.sheet(), arg(w, 1));
             r.move_to(to_i32(arg(w, 2)), to_i32(arg(w, 3)));
             say(r.address());
         }},
        // ---- files and streams ----
        {"save", [](Probe& p, const Words& w) { p.book().save(arg(w, 1), w.size() > 2 ? parse_format(w[2]) : formats::kAuto); }},
        {"open", [](Probe& p, const Words& w) {
             auto loaded = Workbook::open(arg(w, 1), w.size() > 2 ? parse_format(w[2]) : formats::kAuto);
             p.books_[p.current_] = std::move(loaded);
             p.sheet_ = nullptr;
         }},
        {"save-stream", [](Probe& p, const Words& w) {
             MemoryStream stream;
             p.book().save(stream, parse_format(arg(w, 1)));
             say(quote(stream.bytes()));
         }},
        {"open-stream", [](Probe& p, const Words& w) {
             MemoryStream stream(arg(w, 2));
             auto loaded = Workbook::open(stream, parse_format(arg(w, 1)));
             p.books_[p.current_] = std::move(loaded);
             p.sheet_ = nullptr;
         }},
        {"import-csv", [](Probe& p, const Words& w) {
             import_csv_file(p.vevad(), arg(w, 1), arg(w, 2), arg(w, 3) == "true", to_i32(arg(w, 4)), to_i32(arg(w, 5)));
         }},
        {"import-text", [](Probe& p, const Words& w) {
             import_csv_text(p.vevad(), arg(w, 1), arg(w, 2), arg(w, 3) == "true", to_i32(arg(w, 4)), to_i32(arg(w, 5)));
         }},
        {"file", [](Probe& p, const Words&) {
             say(quote(p.book().file_name()) + " " + format_name(p.book().file_format()));
         }},
    };
    return table;
}

}  // namespace

int main(int argc, char** argv) {
    Probe probe;
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) probe.run(argv[i]);
        return 0;
    }
    for (std::string line; std::getline(std::cin, line);) probe.run(line);
    return 0;
}
