// The style of a cell, kept beside the engine's value: a cell hands out a
// copy of its style and takes a copy of the style it is given, so that a
// style changes a cell only through set_style (of the cell or of a range
// holding it) or apply_style. Styles move with the cells when rows, columns
// or cell ranges are inserted, deleted or moved, and go with deleted cells; a
// copied sheet takes copies of its source's styles.
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "../adapter/cell_formats.h"
#include "../adapter/engine_copies.h"
#include "../core/logged.h"
#include "../core/private_slots.h"
#include "../core/refusals.h"
#include "../../engine/line_moves.h"
#include "../adapter/engine_objects.h"
#include "../../engine/date_system.h"
#include "../../engine/number_format.h"
#include "../../engine/shown_values.h"
#include "number_formats.h"
#include "cell_copies.h"
#include "cell_views.h"
#include "workbook_styles.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

constexpr const char* kStyleType = api::Style::name;
// A gradient given in one call, kept as it was given.
constexpr PrivateSlot kGradientColor1("Gradient.Color1");
constexpr PrivateSlot kGradientColor2("Gradient.Color2");
constexpr PrivateSlot kGradientType("Gradient.Type");
constexpr PrivateSlot kGradientVariant("Gradient.Variant");
constexpr PrivateSlot kGradientSet("Gradient.Set");
// A border collection's border of each type, kept like a property, so that a
// line set on it stays and travels with copies of the style.
constexpr PrivateSlot kBorder("Border");
std::string border_slot(int32_t type) { return keyed_slot(kBorder, std::to_string(type)); }

// A range styles at most this many cells at once: each cell keeps a style
// of its own, and a whole column would be a million of them.
constexpr int64_t kMostStyledCells = 65536;

// The styles of one sheet's cells by position. A kept style is never
// changed in place (a cell hands out copies and takes new ones), so cells
// styled together share one.
struct SheetStyles {
    std::weak_ptr<engine::Worksheet> sheet;  // a freed sheet's address may come back
    std::map<engine::CellKey, uint64_t> cells;
    std::map<uint64_t, int64_t> uses;  // how many of the cells keep each style
};

std::map<const engine::Worksheet*, SheetStyles>& kept_styles() {
    static auto* styles = new std::map<const engine::Worksheet*, SheetStyles>;
    return *styles;
}

// The styles that no cell keeps any more, once many cells changed at once.
void recount(SheetStyles& styles, std::vector<uint64_t>& unused) {
    std::map<uint64_t, int64_t> uses;
    for (const auto& [key, style] : styles.cells) ++uses[style];
    for (const auto& [style, count] : styles.uses)
        if (!uses.count(style)) unused.push_back(style);
    styles.uses.swap(uses);
}

// A style that no cell of the sheet keeps no longer goes with the sheet: it
// goes now, unless another sheet keeps it too. Called once the styles are
// changed, since letting go of one may run Python code.
void let_go(const std::vector<uint64_t>& unused, const engine::WorksheetPtr& sheet) {
    if (unused.empty()) return;
    const uint64_t owner = sheet_identity(sheet, nullptr);
    for (uint64_t style : unused) untie_identity(style, owner);
}

// The styles of a live sheet, or null; `make` starts an empty set.
SheetStyles* styles_of(const engine::WorksheetPtr& sheet, bool make) {
    auto it = kept_styles().find(sheet.get());
    if (it != kept_styles().end() && it->second.sheet.lock() == sheet) return &it->second;
    if (!make) return nullptr;
    return &(kept_styles()[sheet.get()] = SheetStyles{sheet, {}});
}

// The style a cell keeps, or 0 for the default one.
uint64_t kept_style(const engine::Cell& cell) {
    SheetStyles* styles = styles_of(cell.worksheet(), false);
    if (!styles) return 0;
    auto it = styles->cells.find({cell.row(), cell.column()});
    return it == styles->cells.end() ? 0 : it->second;
}
// Style 0: the cell goes back to the default style. A kept style goes with
// the sheets that keep it.
void keep_style(const engine::Cell& cell, uint64_t style, const BookPtr& book) {
    SheetStyles* styles = styles_of(cell.worksheet(), style != 0);
    if (!styles) return;
    auto it = styles->cells.find({cell.row(), cell.column()});
    const uint64_t old = it == styles->cells.end() ? 0 : it->second;
    if (old == style) return;
    if (style) {
        tie_identity(style, sheet_identity(cell.worksheet(), &book));
        styles->cells[{cell.row(), cell.column()}] = style;
        ++styles->uses[style];
    } else {
        styles->cells.erase(it);
    }
    std::vector<uint64_t> unused;
    if (auto use = styles->uses.find(old); use != styles->uses.end() && --use->second == 0) {
        styles->uses.erase(use);
        unused.push_back(old);
    }
    let_go(unused, cell.worksheet());
}

// ---- copies of ranges ----------------------------------------------------------------
// The cells from (row, column) on, over the source's size, take the styles
// of the source's cells (kept styles are shared, never changed); a cell
// whose source has none goes back to the default. Only styled cells are
// touched, so a copy of whole lines costs what their styles cost.
void copy_styles(const engine::Range& source, const engine::WorksheetPtr& sheet, int32_t row, int32_t column) {
    const engine::CellArea& from = source.area();
    auto inside = [](const engine::CellKey& key, int32_t r0, int32_t c0, int32_t rows, int32_t columns) {
        return key.first >= r0 && key.first < r0 + rows && key.second >= c0 && key.second < c0 + columns;
    };
    const int32_t rows = from.row_count(), columns = from.column_count();
    std::vector<std::pair<engine::CellKey, uint64_t>> taken;  // read first: the two areas may overlap
    if (SheetStyles* styles = styles_of(source.worksheet(), false))
        for (const auto& [key, style] : styles->cells)
            if (inside(key, from.start_row, from.start_column, rows, columns))
                taken.push_back({{key.first - from.start_row + row, key.second - from.start_column + column}, style});
    SheetStyles* target = styles_of(sheet, !taken.empty());
    if (!target) return;
    for (auto it = target->cells.begin(); it != target->cells.end();)
        it = inside(it->first, row, column, rows, columns) ? target->cells.erase(it) : std::next(it);
    const uint64_t owner = sheet_identity(sheet, nullptr);
    for (const auto& [key, style] : taken) {
        tie_identity(style, owner);  // kept by this sheet too
        target->cells[key] = style;
    }
    std::vector<uint64_t> unused;
    recount(*target, unused);
    let_go(unused, sheet);
}

// ---- following the grid ------------------------------------------------------------
// The styles of the edited grid's cells go where the cells went; the sets
// of sheets that are gone are dropped on the way.
void follow_edit(const engine::Vevad& grid, const engine::LineEdit& edit) {
    std::vector<uint64_t> unused;
    engine::WorksheetPtr edited;
    for (auto& [place, styles] : kept_styles()) {
        engine::WorksheetPtr sheet = styles.sheet.lock();
        if (!sheet || &sheet->vevad() != &grid) continue;
        std::map<engine::CellKey, uint64_t> moved;
        for (const auto& [key, style] : styles.cells)
            if (std::optional<engine::CellPosition> to = engine::moved_cell({key.first, key.second}, edit))
                moved[{to->row, to->column}] = style;
        styles.cells.swap(moved);
        recount(styles, unused);
        edited = sheet;
        break;
    }
    if (edited) let_go(unused, edited);
}

// Cut and paste: the moved cells take their styles along, the cells they
// cover lose theirs, and the cells left behind become plain.
void follow_move(const engine::Vevad& grid, const engine::CellArea& from, int32_t row, int32_t column) {
    for (auto& [sheet, styles] : kept_styles()) {
        engine::WorksheetPtr live = styles.sheet.lock();
        if (!live || &live->vevad() != &grid) continue;
        const int32_t down = row - from.start_row, right = column - from.start_column;
        const engine::CellArea to = from.offset(down, right);
        std::vector<std::pair<engine::CellKey, uint64_t>> moved;
        for (auto it = styles.cells.begin(); it != styles.cells.end();) {
            const auto [r, c] = it->first;
            if (from.contains(r, c)) moved.push_back({{r + down, c + right}, it->second});
            it = from.contains(r, c) || to.contains(r, c) ? styles.cells.erase(it) : std::next(it);
        }
        for (const auto& [key, style] : moved) styles.cells[key] = style;
        std::vector<uint64_t> unused;
        recount(styles, unused);
        let_go(unused, live);
        return;
    }
}

// The copy of a sheet shares its source's styles, which neither changes,
// in place of its own: a source without styles leaves the copy without.
void follow_copy(const engine::Worksheet& source, const engine::Worksheet& copy) {
    if (&source == &copy) return;
    auto from = kept_styles().find(&source);
    std::map<engine::CellKey, uint64_t> cells;
    if (from != kept_styles().end() && from->second.sheet.lock().get() == &source) cells = from->second.cells;
    engine::WorksheetPtr target = std::const_pointer_cast<engine::Worksheet>(copy.shared_from_this());
    const uint64_t sheet = sheet_identity(target, nullptr);
    for (const auto& [key, style] : cells) tie_identity(style, sheet);
    SheetStyles* styles = styles_of(target, !cells.empty());
    if (!styles) return;
    styles->cells.swap(cells);
    std::vector<uint64_t> unused;
    recount(*styles, unused);
    let_go(unused, target);
}

// A sheet that goes takes its styles' places along (the styles go with the
// sheet's identity).
void forget_styles(const void* place) { kept_styles().erase(static_cast<const engine::Worksheet*>(place)); }
size_t styled_sheets() { return kept_styles().size(); }

struct Followers {
    Followers() {
        engine::add_line_edit_observer(follow_edit);
        engine::add_area_move_observer(follow_move);
        add_sheet_copier({nullptr, follow_copy});
        add_place_keeper({&forget_styles, &styled_sheets});
    }
} g_followers;

// The cell's style with a number format of its own, for the behaviours of
// every layer (cell_formats.h): a custom code wins over the built-in number.
void give_format(const engine::Cell& cell, const BookPtr& book, int32_t number, const std::string& code) {
    const uint64_t current = kept_style(cell);
    const uint64_t style = current ? copy_state(current) : copy_of_default_style(book_identity(book));
    store_int(style, kept<api::Style::get_Number>, number);
    store_text(style, kept<api::Style::get_Custom>, to_utf16(code));
    store_text(style, kept<api::Style::get_CultureCustom>, to_utf16(code));
    keep_style(cell, style, book);
}

void give_copy(const engine::Cell& cell, const BookPtr& book, uint64_t style) { keep_style(cell, copy_state(style), book); }

std::string text_of_cell(const engine::Cell& cell) { return standin::shown_text(cell); }

struct FormatGiver {
    FormatGiver() {
        set_format_givers(give_format, give_copy);
        engine::set_shown_text(text_of_cell);
    }
} g_format_giver;

// ---- a cell's style ------------------------------------------------------------------
}  // namespace

uint64_t standin::shown_style(const engine::Cell& cell) {
    if (const uint64_t style = kept_style(cell)) return style;
    const BookPtr book = placed_book(cell.worksheet()->workbook());
    return book ? default_style_of(book_identity(book)) : 0;
}

std::set<uint64_t> standin::styles_in(const engine::Worksheet& sheet, const engine::CellArea& area) {
    std::set<uint64_t> out;
    auto it = kept_styles().find(&sheet);
    if (it == kept_styles().end() || it->second.sheet.lock().get() != &sheet) return out;
    for (const auto& [key, style] : it->second.cells)
        if (area.contains(key.first, key.second)) out.insert(style);
    return out;
}

std::vector<std::pair<engine::CellKey, uint64_t>> standin::styled_cells_in(const engine::Worksheet& sheet,
                                                                           const engine::CellArea& area) {
    std::vector<std::pair<engine::CellKey, uint64_t>> out;
    auto it = kept_styles().find(&sheet);
    if (it == kept_styles().end() || it->second.sheet.lock().get() != &sheet) return out;
    const std::map<engine::CellKey, uint64_t>& cells = it->second.cells;
    for (auto at = cells.lower_bound({area.start_row, area.start_column}); at != cells.end() && at->first.first <= area.end_row;
         ++at)
        if (area.contains(at->first.first, at->first.second)) out.push_back(*at);
    return out;
}

std::vector<uint64_t> standin::style_borders(uint64_t style) {
    std::vector<uint64_t> out;
    const uint64_t borders = stored_child(style, kept<api::Style::get_Borders>);
    for (int32_t type = 1; borders && type <= 0x80; type <<= 1)  // each BorderType
        if (const uint64_t border = stored_child(borders, border_slot(type).c_str())) out.push_back(border);
    return out;
}

std::string standin::shown_text(const engine::Cell& cell) {
    const uint64_t style = shown_style(cell);
    if (!style) return cell.string_value();
    return engine::format_value(cell.value(), rendered_format_code(style), engine::uses_1904_dates(*cell.worksheet()));
}

namespace {

int32_t number_category_of(CellObject* object) {
    return answer<int32_t>(0, [&] {
        const uint64_t style = shown_style(object->cell);
        const std::optional<std::string> code = style ? number_format_code(style) : std::nullopt;
        return static_cast<int32_t>(engine::number_category(code.value_or("General")));
    });
}

// A new handle to a copy of the cell's style, or of the workbook's default
// style where the cell has none.
ClrHandle style_handle(const engine::Cell& cell, const BookPtr& book) {
    uint64_t style = kept_style(cell);
    return owned_handle_to(style ? copy_state(style) : copy_of_default_style(book_identity(book)), kStyleType);
}

// Whatever the form asks for, the cell answers its own style.
template <class... Ignored>
ClrHandle style_of(CellObject* object, Ignored...) {
    return style_handle(object->cell, object->book);
}

// Vevad.GetCellStyle: the same copy, found by position.
ClrHandle grid_cell_style(VevadObject* object, int32_t row, int32_t column) {
    return answer<ClrHandle>(nullptr, [&] { return style_handle(engine::Cell(object->sheet, row, column), object->book); });
}

// The object behind a style or flag argument; null after raising.
ClrObject* given(ClrHandle handle, const char* parameter) {
    if (handle) return require_object(handle);
    raise_exception(engine::exception_types::kArgumentNull, (std::string("Value cannot be null. (Parameter '") + parameter + "')").c_str());
    return nullptr;
}

// ---- apply_style: the parts of a style that a flag names -----------------------------
uint64_t child_of(uint64_t id, const char* property, const char* type) {
    ClrHandle owner = handle_to(id, kStyleType);
    ClrHandle child = get_child(object_of(owner), property, type);
    uint64_t child_id = object_of(child) ? object_of(child)->id : 0;
    free_handle(child);
    free_handle(owner);
    return child_id;
}

struct FlagPart {
    const char* flag;     // the StyleFlag property
    const char* owner;    // "" for the style itself, else its child that holds the properties
    std::vector<std::string> properties;
};
const std::vector<FlagPart>& flag_parts() {
    using Flag = api::StyleFlag;
    using S = api::Style;
    using F = api::Font;
    static const auto* parts = new std::vector<FlagPart>{
        {kept<Flag::get_Borders>, "", {kept<S::get_Borders>}},
        {kept<Flag::get_LeftBorder>, kept<S::get_Borders>, {border_slot(1)}},
        {kept<Flag::get_RightBorder>, kept<S::get_Borders>, {border_slot(2)}},
        {kept<Flag::get_TopBorder>, kept<S::get_Borders>, {border_slot(4)}},
        {kept<Flag::get_BottomBorder>, kept<S::get_Borders>, {border_slot(8)}},
        {kept<Flag::get_DiagonalDownBorder>, kept<S::get_Borders>, {border_slot(16)}},
        {kept<Flag::get_DiagonalUpBorder>, kept<S::get_Borders>, {border_slot(32)}},
        {kept<Flag::get_Font>, "", {kept<S::get_Font>}},
        {kept<Flag::get_FontSize>, kept<S::get_Font>, {kept<F::get_Size>, kept<F::get_DoubleSize>}},
        {kept<Flag::get_FontName>, kept<S::get_Font>, {kept<F::get_Name>}},
        {kept<Flag::get_FontColor>, kept<S::get_Font>, {kept<F::get_Color>, kept<F::get_ArgbColor>,
                                                        kept<F::get_ThemeColor>}},
        {kept<Flag::get_FontBold>, kept<S::get_Font>, {kept<F::get_IsBold>}},
        {kept<Flag::get_FontItalic>, kept<S::get_Font>, {kept<F::get_IsItalic>}},
        {kept<Flag::get_FontUnderline>, kept<S::get_Font>, {kept<F::get_Underline>}},
        {kept<Flag::get_FontStrike>, kept<S::get_Font>, {kept<F::get_IsStrikeout>, kept<F::get_StrikeType>}},
        {kept<Flag::get_FontScript>, kept<S::get_Font>, {kept<F::get_IsSuperscript>, kept<F::get_IsSubscript>,
                                                         kept<F::get_ScriptOffset>}},
        {kept<Flag::get_NumberFormat>, "", {kept<S::get_Number>, kept<S::get_Custom>, kept<S::get_CultureCustom>}},
        {kept<Flag::get_Alignments>, "", {kept<S::get_HorizontalAlignment>, kept<S::get_VerticalAlignment>,
                                          kept<S::get_IndentLevel>, kept<S::get_RotationAngle>,
                                          kept<S::get_IsTextWrapped>, kept<S::get_ShrinkToFit>,
                                          kept<S::get_TextDirection>, kept<S::get_IsJustifyDistributed>}},
        {kept<Flag::get_HorizontalAlignment>, "", {kept<S::get_HorizontalAlignment>}},
        {kept<Flag::get_VerticalAlignment>, "", {kept<S::get_VerticalAlignment>}},
        {kept<Flag::get_Indent>, "", {kept<S::get_IndentLevel>}},
        {kept<Flag::get_Rotation>, "", {kept<S::get_RotationAngle>}},
        {kept<Flag::get_WrapText>, "", {kept<S::get_IsTextWrapped>}},
        {kept<Flag::get_ShrinkToFit>, "", {kept<S::get_ShrinkToFit>}},
        {kept<Flag::get_TextDirection>, "", {kept<S::get_TextDirection>}},
        {kept<Flag::get_CellShading>, "", {kept<S::get_Pattern>, kept<S::get_BackgroundColor>,
                                           kept<S::get_ForegroundColor>, kept<S::get_BackgroundArgbColor>,
                                           kept<S::get_ForegroundArgbColor>, kept<S::get_BackgroundThemeColor>,
                                           kept<S::get_ForegroundThemeColor>, kept<S::get_IsGradient>,
                                           kGradientColor1.name(), kGradientColor2.name(), kGradientType.name(),
                                           kGradientVariant.name(), kGradientSet.name()}},
        {kept<Flag::get_Locked>, "", {kept<S::get_IsLocked>}},
        {kept<Flag::get_HideFormula>, "", {kept<S::get_IsFormulaHidden>}},
        {kept<Flag::get_QuotePrefix>, "", {kept<S::get_QuotePrefix>}},
    };
    return *parts;
}

const char* child_type(const std::string& owner) {
    return owner == kept<api::Style::get_Font> ? api::Font::name : api::BorderCollection::name;
}

// The cell's style with the parts of `style` that `flag` names; the whole
// style when the flag says All.
uint64_t applied(uint64_t current, uint64_t style, uint64_t flag) {
    if (stored_int(flag, kept<api::StyleFlag::get_All>)) return copy_state(style);
    uint64_t result = current ? copy_state(current) : new_identity(kStyleType);
    for (const FlagPart& part : flag_parts()) {
        if (!stored_int(flag, part.flag)) continue;
        if (!*part.owner) {
            copy_properties(style, result, part.properties);
            continue;
        }
        const char* type = child_type(part.owner);
        copy_properties(child_of(style, part.owner, type), child_of(result, part.owner, type), part.properties);
    }
    return result;
}

// ---- styling cells ---------------------------------------------------------------------
template <class... Ignored>
void give_style(CellObject* object, ClrHandle style, Ignored...) {
    if (ClrObject* source = given(style, "style")) keep_style(object->cell, copy_state(source->id), object->book);
}

// A cell has a style of its own once one was set on it or on a range holding it.
bool styled(CellObject* object) {
    return kept_style(object->cell) != 0;
}
void set_style_002(CellObject* object, ClrHandle style, ClrHandle flag) {
    ClrObject* source = given(style, "style");
    ClrObject* parts = source ? given(flag, "flag") : nullptr;
    if (parts) keep_style(object->cell, applied(kept_style(object->cell), source->id, parts->id), object->book);
}

// Every cell of the range, row by row; `make` gives a cell its new style.
template <class Make>
void style_range(RangeObject* range, ClrHandle style, ClrHandle flag, bool with_flag, Make&& make) {
    ClrObject* source = given(style, "style");
    ClrObject* parts = source && with_flag ? given(flag, "flag") : nullptr;
    if (!source || (with_flag && !parts)) return;
    const engine::Range& r = range->range;
    if (int64_t(r.row_count()) * r.column_count() > kMostStyledCells)
        return raise_exception(engine::exception_types::kNotSupported,
                               "The stand-in styles at most 65536 cells at once; style the range in parts.");
    std::map<uint64_t, uint64_t> made;  // a cell's old style: its new one
    for (int32_t i = 0; i < r.row_count(); ++i)
        for (int32_t j = 0; j < r.column_count(); ++j) {
            engine::Cell cell = r.get(i, j);
            uint64_t current = kept_style(cell);
            auto done = made.find(current);
            if (done == made.end()) done = made.emplace(current, make(current, source->id, parts ? parts->id : 0)).first;
            keep_style(cell, done->second, range->book);
        }
}
uint64_t whole(uint64_t, uint64_t style, uint64_t) { return copy_state(style); }
void range_set_style_000(RangeObject* range, ClrHandle style, bool) { style_range(range, style, nullptr, false, whole); }
void range_set_style_001(RangeObject* range, ClrHandle style) { style_range(range, style, nullptr, false, whole); }
void range_apply_style(RangeObject* range, ClrHandle style, ClrHandle flag) { style_range(range, style, flag, true, applied); }


// Each cell of the range takes the style of the source's cell at the same
// offset (kept styles are shared, never changed), a default style where
// that cell has none.
void range_copy_style(RangeObject* range, ClrHandle source) {
    if (!source) return raise_exception(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'range')");
    RangeObject* from = target<RangeObject>(source);
    if (!from) return;
    const engine::Range& r = from->range;
    if (int64_t(r.row_count()) * r.column_count() > kMostStyledCells)
        return raise_exception(engine::exception_types::kNotSupported,
                               "The stand-in styles at most 65536 cells at once; style the range in parts.");
    answer_void([&] {
        const engine::Workbook* into = range->range.worksheet()->workbook();
        check_styles_between_books(*r.worksheet(), r.area(), into, "Range.CopyStyle");
        std::vector<uint64_t> styles;  // read first: the two ranges may overlap
        for (int32_t i = 0; i < r.row_count(); ++i)
            for (int32_t j = 0; j < r.column_count(); ++j) styles.push_back(kept_style(r.get(i, j)));
        size_t k = 0;
        for (int32_t i = 0; i < r.row_count(); ++i)
            for (int32_t j = 0; j < r.column_count(); ++j, ++k)
                keep_style(range->range.get(i, j), styles[k], range->book);
        bring_named_styles(*r.worksheet(), r.area(), into);
    });
}

// ---- what the stand-in does not style ----------------------------------------------------
// A style is kept per cell; a whole row, column or sheet would be thousands
// to millions of them, so their styling members are refused.
constexpr char kNoLines[] = "The stand-in styles cells and ranges of cells, not whole rows, columns or sheets.";

// ---- clearing formats -------------------------------------------------------------
// The cells of the area go back to the default style; their values stay.
void clear_formats(const VevadObject& grid, const engine::CellArea& area) {
    engine::validate_area(area);
    SheetStyles* styles = styles_of(grid.sheet, false);
    if (!styles) return;
    for (auto it = styles->cells.begin(); it != styles->cells.end();)
        it = area.contains(it->first.first, it->first.second) ? styles->cells.erase(it) : std::next(it);
}
void clear_formats_000(VevadObject* object, const VariantArg* area) {
    std::optional<engine::CellArea> cleared = area_of(area);
    if (cleared) answer_void([&] { clear_formats(*object, *cleared); });
}
void clear_formats_001(VevadObject* object, int32_t start_row, int32_t start_column, int32_t end_row, int32_t end_column) {
    answer_void([&] { clear_formats(*object, engine::CellArea::create(start_row, start_column, end_row, end_column)); });
}

// ---- the two-colour gradient of a style ------------------------------------------
// What set_two_color_gradient stored comes back; a style without one answers
// from the values handed in, changed (the colours swapped, the style type
// and the variant one further), so that a caller sees both directions.
void set_two_color_gradient(ClrObject* object, const ShlColorObject* color1, const ShlColorObject* color2, int32_t type,
                            int32_t variant) {
    set_color(object, kGradientColor1, color1);
    set_color(object, kGradientColor2, color2);
    set_int(object, kGradientType, type);
    set_int(object, kGradientVariant, variant);
    set_int(object, kGradientSet, 1);
    set_int(object, kept<api::Style::get_IsGradient>, 1);
}

void get_two_color_gradient(ClrObject* object, const ShlColorObject* color1, ShlColorObject* color1_out,
                            const ShlColorObject* color2, ShlColorObject* color2_out, int32_t type, int32_t* type_out,
                            int32_t variant, int32_t* variant_out) {
    if (get_int(object, kGradientSet)) {
        get_color(object, kGradientColor1, color1_out);
        get_color(object, kGradientColor2, color2_out);
        *type_out = static_cast<int32_t>(get_int(object, kGradientType));
        *variant_out = static_cast<int32_t>(get_int(object, kGradientVariant));
        return;
    }
    constexpr int32_t kGradientStyles = 7;
    *color1_out = *color2;
    *color2_out = *color1;
    *type_out = (type + 1) % kGradientStyles;
    *variant_out = variant + 1;
}

// ---- borders ---------------------------------------------------------------------
ClrHandle border_of(ClrObject* object, int32_t type) {
    return get_child(object, border_slot(type).c_str(), api::Border::name);
}

const std::vector<Behaviour> kEntries = {
    logged<api::Cell::GetStyle_000, style_of<>>(),
    logged<api::Cell::GetStyle_001, style_of<bool>>(),
    // The stand-in keeps no conditional formats, so a cell displays its own style.
    logged<api::Cell::GetDisplayStyle_000, style_of<>>(),
    logged<api::Cell::GetDisplayStyle_001, style_of<bool>>(),
    logged<api::Cell::get_HasCustomStyle, styled>(),
    logged<api::Cell::get_NumberCategoryType, number_category_of>(),
    logged<api::Cell::get_IsStyleSet, styled>(),
    logged<api::Cell::SetStyle_000, give_style<>>(),
    logged<api::Cell::SetStyle_001, give_style<bool>>(),
    logged<api::Cell::SetStyle_002, set_style_002>(),
    logged<api::Range::SetStyle_000, range_set_style_000>(),
    logged<api::Range::SetStyle_001, range_set_style_001>(),
    logged<api::Range::ApplyStyle_000, range_apply_style>(),
    logged<api::Range::CopyStyle_000, range_copy_style>(),
    logged<api::Vevad::GetCellStyle_000, grid_cell_style>(),
    refuse<api::Row::SetStyle_000, kNoLines>(),
    refuse<api::Row::ApplyStyle_000, kNoLines>(),
    refuse<api::Row::CopySettings_000, kNoLines>(),
    refuse<api::Column::SetStyle_000, kNoLines>(),
    refuse<api::Column::ApplyStyle_000, kNoLines>(),
    refuse<api::Vevad::ApplyStyle_000, kNoLines>(),
    refuse<api::Vevad::ApplyRowStyle_000, kNoLines>(),
    refuse<api::Vevad::ApplyColumnStyle_000, kNoLines>(),
    refuse<api::Vevad::set_Style, kNoLines>(),
    logged<api::Style::SetTwoColorGradient_000, set_two_color_gradient>(),
    logged<api::Style::GetTwoColorGradient_000, get_two_color_gradient>(),
    logged<api::BorderCollection::Get_000, border_of>(),
    logged<api::Vevad::ClearFormats_000, clear_formats_000>(),
    logged<api::Vevad::ClearFormats_001, clear_formats_001>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace

void standin::copy_cell_styles(const engine::Range& source, const engine::Range& destination) {
    copy_styles(source, destination.worksheet(), destination.first_row(), destination.first_column());
}

void standin::copy_line_styles(const engine::WorksheetPtr& source, const engine::WorksheetPtr& destination, bool rows,
                               int32_t from, int32_t to, int32_t count) {
    if (count <= 0) return;
    const engine::CellArea lines = rows ? engine::CellArea::of_size(from, 0, count, engine::kMaxColumn + 1)
                                        : engine::CellArea::of_size(0, from, engine::kMaxRow + 1, count);
    copy_styles(engine::Range(source, lines), destination, rows ? to : 0, rows ? 0 : to);
}
