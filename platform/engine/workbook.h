// A workbook and its worksheets.
//
// Worksheets live in shared pointers so that a handle the glue keeps for a
// sheet stays valid after the sheet is removed or its workbook is gone; such
// a sheet is detached: it keeps its cells but belongs to no workbook.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "copy_names.h"
#include "formula_references.h"
#include "vevad.h"

namespace engine {

class Workbook;
class WorksheetCollection;

class Worksheet : public std::enable_shared_from_this<Worksheet> {
public:
    explicit Worksheet(std::string name);
    ~Worksheet();
    Worksheet(const Worksheet&) = delete;
    Worksheet& operator=(const Worksheet&) = delete;

    const std::string& name() const { return name_; }
    // Validated like every sheet name and unique in the workbook.
    void set_name(const std::string& name);
    // -1 once detached.
    int32_t index() const;
    Workbook* workbook() const { return owner_; }

    Vevad& vevad() { return vevad_; }
    const Vevad& vevad() const { return vevad_; }

    // Takes the cells, merged areas and sizes of `source` (of any workbook);
    // refused, as every change of its place is, once the sheet was removed
    // from its workbook.
    void copy(const Worksheet& source);
    void move_to(int32_t index);
    // InvalidOperationException once the sheet was removed from its workbook.
    void check_in_workbook() const;

private:
    friend class WorksheetCollection;
    std::string name_;
    Workbook* owner_ = nullptr;
    Vevad vevad_;
};

using WorksheetPtr = std::shared_ptr<Worksheet>;

// Told of each sheet made as a copy of another (Worksheet::copy, AddCopy,
// Workbook::copy and combine) once it holds its cells, so that what is kept
// beside a sheet can be copied with it, with the names the copy gave every
// sheet it brings (Renaming::copies), as the copies' formulas took them, so
// that what is kept beside them names the copies as the formulas do. An
// observer never throws.
using SheetCopyObserver = void (*)(const Worksheet& source, const Worksheet& copy, const SheetRenames& copies);
void add_sheet_copy_observer(SheetCopyObserver observer);

// Told of each sheet about to take another's cells by Worksheet::copy,
// once the copy can no longer be refused and before the sheet changes, so
// that what is kept beside the sheet can go out through its own removal
// while the sheet still holds its own cells. An observer throws only what
// such a removal raised, which refuses the copy.
using SheetCopyOverObserver = void (*)(const Worksheet& source, const Worksheet& target);
void add_sheet_copy_over_observer(SheetCopyOverObserver observer);

// Told of each sheet as it goes (its last holder let go), and of each
// workbook as it goes, before its sheets, so that what is kept beside one by
// its address goes with it. An observer never throws.
using SheetEndObserver = void (*)(const Worksheet& sheet);
void add_sheet_end_observer(SheetEndObserver observer);
using WorkbookEndObserver = void (*)(const Workbook& book);
void add_workbook_end_observer(WorkbookEndObserver observer);

// ArgumentException unless `name` can name a sheet: 1 to 31 UTF-16 units,
// none of : \ / ? * [ ], not starting or ending with an apostrophe.
void validate_sheet_name(const std::string& name);
// The UTF-16 units of a name, which the length of a sheet name counts.
int64_t sheet_name_units(const std::string& name);
// The same refusal for a name as a script hands it, before it is copied: one
// of more units than twice 31, more characters than a sheet name holds
// whatever they are, quoting its head; a shorter one is left to
// validate_sheet_name.
void check_sheet_name_length(const LentText& name);
// A name a sheet is looked up by, as a script hands it, before it is copied:
// whether it has more units than twice 31, which no sheet's name has.
bool past_every_sheet_name(const LentText& name);
// ArgumentException for a name no sheet of the workbook has, quoting no
// more of it than a sheet name holds.
[[noreturn]] void refuse_unknown_sheet(const LentText& name);
// `proposal` made into a name validate_sheet_name accepts: each character
// no sheet name may hold, and an apostrophe at either end, becomes
// `replacement` (UTF-8, one character), and the name is cut to 31 UTF-16
// units, never between the halves of a pair. ArgumentException for an
// empty proposal or a replacement that is itself refused.
std::string safe_sheet_name(const LentText& proposal, const std::string& replacement);
// Sheet names compare without regard to ASCII case.
bool same_sheet_name(const std::string& a, const std::string& b);

class WorksheetCollection {
public:
    explicit WorksheetCollection(Workbook& owner);
    ~WorksheetCollection();
    WorksheetCollection(const WorksheetCollection&) = delete;
    WorksheetCollection& operator=(const WorksheetCollection&) = delete;

    int32_t count() const { return int32_t(sheets_.size()); }
    // IndexOutOfRangeException for an index that names no sheet.
    WorksheetPtr get(int32_t index) const;
    // Null when no sheet has the name.
    WorksheetPtr get(const std::string& sheet_name) const;
    int32_t index_of(const std::string& sheet_name) const;
    int32_t index_of(const Worksheet& sheet) const;

    // A new empty sheet with the first free default name "SheetN"; its index.
    int32_t add();
    WorksheetPtr add(const std::string& sheet_name);
    // A copy of a sheet, named "<name> (2)", "<name> (3)", ...; its index.
    int32_t add_copy(int32_t sheet_index);
    int32_t add_copy(const std::string& sheet_name);

    // A workbook keeps at least one sheet: removing the last one is refused.
    void remove_at(int32_t index);
    void remove_by_name(const std::string& sheet_name);

    void move(int32_t from, int32_t to);
    void swap_sheet(int32_t first, int32_t second);

    int32_t active_sheet_index() const { return active_; }
    void set_active_sheet_index(int32_t index);
    const std::string& active_sheet_name() const;
    void set_active_sheet_name(const std::string& sheet_name);

    // Replaces all sheets by copies of `source`'s (Workbook::copy).
    void copy_from(const WorksheetCollection& source);
    // Appends copies of `source`'s sheets, renaming clashes (Workbook::combine).
    void append_copies(const WorksheetCollection& source);

    // The indexes, in order, of the sheets whose grids may hold a formula
    // (Vevad::may_hold_formulas): what a rename of a sheet or a defined name
    // walks instead of every sheet. Found again after the sheets or their
    // grids' formulas changed, so it never names a sheet that went.
    const std::vector<int32_t>& formula_sheets() const;
    // A grid of the collection took its first formula.
    void formulas_taken() const noexcept { formula_sheets_found_ = false; }

private:
    friend class Worksheet;
    void check_index(int32_t index) const;
    void check_unique(const std::string& name, const Worksheet* except) const;
    std::string free_copy_name(const std::string& base);
    WorksheetPtr attach(std::string name, int32_t at);
    // A sheet of the collection took a new name.
    void renamed(const std::string& old_name, const Worksheet& sheet);
    void index_names();
    // `name` is no longer `sheet`'s.
    void let_go(const std::string& name, const Worksheet& sheet);

    Workbook& owner_;
    std::vector<WorksheetPtr> sheets_;
    int32_t active_ = 0;
    // The sheets by their names in any case, kept by every road that adds,
    // removes or renames one, so that a name is looked up without a walk.
    std::unordered_map<std::string, const Worksheet*> by_name_;
    // What the copies' names have taken of by_name_, told of every name it
    // lets go, so that copy after copy of one sheet costs the same.
    CopyNamer copy_names_;
    // formula_sheets() as last found; every road that adds, removes or
    // reorders sheets, or gives a grid its first formula, clears `found`.
    mutable std::vector<int32_t> formula_sheets_;
    mutable bool formula_sheets_found_ = false;
};

// The file formats the engine reads and writes, by their FileFormatType,
// LoadFormat and SaveFormat values; every other value is refused.
namespace formats {
inline constexpr int32_t kAuto = 0;
inline constexpr int32_t kCsv = 1;
inline constexpr int32_t kXlsx = 6;
inline constexpr int32_t kTsv = 11;
// Written only, as pages (paged_files.h).
inline constexpr int32_t kPdf = 13;
inline constexpr int32_t kTiff = 21;
inline constexpr int32_t kJpg = 261;
inline constexpr int32_t kPng = 262;
}  // namespace formats

class ByteStream;

class Workbook {
public:
    // One empty sheet, "Sheet1".
    Workbook();
    explicit Workbook(int32_t file_format);
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    WorksheetCollection& worksheets() { return worksheets_; }
    const WorksheetCollection& worksheets() const { return worksheets_; }

    int32_t file_format() const { return file_format_; }
    void set_file_format(int32_t format) { file_format_ = format; }
    const std::string& file_name() const { return file_name_; }
    void set_file_name(std::string name) { file_name_ = std::move(name); }

    // The date system its serial numbers follow: 1904 when set, else 1900
    // (date_system.h converts through it).
    bool date1904() const { return date1904_; }
    // Every date keeps its day through a switch, so the switch to 1904 is
    // refused (ArgumentOutOfRangeException, naming the first) while a cell
    // holds a date before 1904-01-01, which that system has no serial for.
    void set_date1904(bool date1904);
    // The moment the workbook was made (UTC), which its document's
    // creation time reads until one is set.
    DateTime created() const { return created_; }

    // Whether a cell's text is held to a spreadsheet's own length
    // (limits::kCellTextLength), as a new workbook is; off, any text is kept whole.
    bool checks_cell_text() const { return checks_cell_text_; }
    void set_checks_cell_text(bool checks) { checks_cell_text_ = checks; }
    // The UTF-16 units a cell's text may have, which the check holds it to
    // (held_lengths.cpp).
    int64_t most_text_units() const;

    void copy(const Workbook& source);
    void combine(const Workbook& second);
    // Over every sheet; the number of cells changed.
    int32_t replace(const TextReplacer& replacer);

    // Saving and loading (workbook_io.cpp). kAuto picks the format from the
    // file's extension, or for a stream from the workbook's file format;
    // loading a stream with kAuto looks at its first line.
    void save(const std::string& file_name, int32_t save_format = formats::kAuto) const;
    void save(ByteStream& stream, int32_t save_format) const;
    static std::unique_ptr<Workbook> open(const std::string& file_name, int32_t load_format = formats::kAuto);
    static std::unique_ptr<Workbook> open(ByteStream& stream, int32_t load_format = formats::kAuto);

private:
    WorksheetCollection worksheets_;
    int32_t file_format_ = formats::kXlsx;
    std::string file_name_;
    bool date1904_ = false;
    bool checks_cell_text_ = true;
    DateTime created_ = utc_now();
};

}  // namespace engine
