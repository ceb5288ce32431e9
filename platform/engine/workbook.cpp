/*
 * Keeps a workbook's sheets, in order and by name, and carries out renaming, copying, moving,
 * removing and combining them. The collection's sheets_ gives the order, by_name_ finds a sheet by
 * its upper-cased name, active_ is a position in sheets_, and formula_sheets_ is a list built on
 * demand; code that changes sheets_ has to keep the others in step. A sheet's owner_ points back
 * to its workbook and is null once it has left. Copies are prepared on a detached grid, with their
 * formulas renamed, then swapped into a sheet, and observers are told afterwards.
 */
#include "workbook.h"

#include <algorithm>
#include <unordered_set>

#include "date_system.h"
#include "errors.h"
#include "letter_case.h"
#include "listeners.h"
#include "sheet_limits.h"

namespace engine {
namespace {

// The formulas of `grid`, a copy on its way to the sheet named `sheet` of a
// workbook that checks lengths where `checked`, as they read once the
// sheets are renamed so: measured as that sheet would hold them, before the
// copy is attached.
void rename_in_formulas(Vevad& grid, const SheetRenames& copies, const std::string& sheet, bool checked) {
    // rewritten_formulas is an argument here, so it finishes before write_rewrites starts: a
    // length refused for one formula stops the work before the rewritten ones are stored.
    write_rewrites(grid, rewritten_formulas(
                             grid,
                             [&](const std::string& formula) {
                                 return rename_sheet_references(formula, copies, Renaming::copies);
                             },
                             [&](const std::string& formula, int32_t row, int32_t column) {
                                 if (checked) Vevad::check_rewrite_held(formula, sheet, row, column);
                             }));
}

// A copy's references to its source sheet name the copy, as what the copy
// keeps beside its cells does.
void name_the_copy(Vevad& grid, const std::string& source, const std::string& copy, bool checked) {
    // With equal names the references already read correctly. Otherwise a copy of Data named Other
    // has =Data!A1 turned into =Other!A1.
    if (source != copy) rename_in_formulas(grid, {{source, copy}}, copy, checked);
}

[[noreturn]] void no_sheet_named(const std::string& quoted) {
    fail(exception_types::kArgument, "The workbook has no sheet named '" + quoted + "'");
}

}  // namespace

// ---- Worksheet --------------------------------------------------------------

Worksheet::Worksheet(std::string name) : name_(std::move(name)), vevad_(this) {}

namespace {
// These lists belong to no single workbook: an observer added once is told of sheets and workbooks
// throughout the program.
Listeners<SheetEndObserver> sheet_end_observers;
Listeners<WorkbookEndObserver> workbook_end_observers;
}  // namespace

void add_sheet_end_observer(SheetEndObserver observer) { sheet_end_observers.add(observer); }
void add_workbook_end_observer(WorkbookEndObserver observer) { workbook_end_observers.add(observer); }

Worksheet::~Worksheet() {
    // Told from the destructor's body, while the name and grid still exist for observers to read.
    // owner_ may already be null, as a sheet can outlive its workbook.
    sheet_end_observers.tell(*this);
}

// The formulas of the workbook that name the sheet follow its new name, and
// so does whatever else keeps references (formula_references.h).
void Worksheet::set_name(const std::string& name) {
    validate_sheet_name(name);
    // The sheet itself is excepted, so a change of case only, such as "data" to "DATA", doesn't
    // clash with its own entry.
    if (owner_) owner_->worksheets().check_unique(name, this);
    // Only the sheets that may hold formulas are walked: a workbook of many
    // sheets renames each of them.
    BookRewrites followers;
    const SheetRenames renames{{name_, name}};
    // The new formulas are worked out and the edit is checked while the old name still stands. A
    // refusal up to this point leaves the name, the index and the formulas as they were; the
    // writing comes after.
    if (owner_ && name_ != name) {
        followers = rewritten_formulas(
            *owner_, [&](const std::string& formula) { return rename_sheet_references(formula, renames); });
        check_reference_edit(*this, ReferenceEdit::of_rename(name_), name);
    }
    const std::string old_name = std::move(name_);
    name_ = name;
    // Has to follow the assignment to name_, because renamed files the sheet under the name it now
    // carries.
    if (owner_) owner_->worksheets().renamed(old_name, *this);
    if (!owner_ || old_name == name) return;
    write_rewrites(followers);
    notify_reference_edit(*this, ReferenceEdit::of_rename(old_name));
}

// A sheet outside a workbook answers -1, as there is no order for it to have a place in.
int32_t Worksheet::index() const { return owner_ ? owner_->worksheets().index_of(*this) : -1; }

namespace {
Listeners<SheetCopyObserver> copy_observers;
Listeners<SheetCopyOverObserver> copy_over_observers;
Listeners<CombineCheck> combine_checks;
void copied(const Worksheet& source, const Worksheet& copy, const SheetRenames& copies) {
    copy_observers.tell(source, copy, copies);
}
}  // namespace

void add_sheet_copy_observer(SheetCopyObserver observer) { copy_observers.add(observer); }
void add_sheet_copy_over_observer(SheetCopyOverObserver observer) { copy_over_observers.add(observer); }
void add_combine_check(CombineCheck check) { combine_checks.add(check); }

void Worksheet::copy(const Worksheet& source) {
    if (&source == this) return;
    check_in_workbook();
    vevad_.check_brought(source.vevad_);
    // The work is done on a local grid, so a refused formula leaves this sheet with its old cells.
    // The copy-over observers are told just before the swap, while those cells are still here, and
    // the copy observers after it. Only the grid is exchanged: this sheet keeps its name, its
    // owner and its place.
    Vevad copied_grid = source.vevad_;
    name_the_copy(copied_grid, source.name_, name_, owner_->checks_cell_text());
    copy_over_observers.tell(source, *this);
    std::swap(vevad_, copied_grid);
    copied(source, *this, {{source.name_, name_}});
}

void Worksheet::move_to(int32_t index) {
    check_in_workbook();
    // this-> is needed because the parameter hides the method of the same name.
    owner_->worksheets().move(this->index(), index);
}

void Worksheet::check_in_workbook() const {
    if (!owner_) fail(exception_types::kInvalidOperation, "The sheet '" + name_ + "' was removed from its workbook");
}

// ---- WorksheetCollection ------------------------------------------------------

WorksheetCollection::WorksheetCollection(Workbook& owner)
    : owner_(owner), copy_names_([this](const std::string& folded) { return by_name_.count(folded) > 0; }) {}

WorksheetCollection::~WorksheetCollection() {
    // Handles such as Cell and Range share ownership of a sheet, so it may live on after the
    // collection. Clearing owner_ keeps it from following a pointer to a destroyed workbook;
    // check_in_workbook then refuses instead.
    for (const WorksheetPtr& sheet : sheets_) sheet->owner_ = nullptr;
}

void WorksheetCollection::check_index(int32_t index) const {
    if (index < 0 || index >= count())
        fail(exception_types::kIndexOutOfRange, "Sheet index " + std::to_string(index) + " is outside 0 to " +
                                                    std::to_string(count() - 1));
}

void WorksheetCollection::check_unique(const std::string& name, const Worksheet* except) const {
    // by_name_ is keyed by the folded name, so "data" and "DATA" count as the same. A caller
    // adding a new sheet passes null for except, and then a sheet of that name is a clash
    // whichever it is.
    auto found = by_name_.find(upper_case(name));
    if (found != by_name_.end() && found->second != except)
        fail(exception_types::kArgument, "The workbook already has a sheet named '" + found->second->name_ + "'");
}

void WorksheetCollection::let_go(const std::string& name, const Worksheet& sheet) {
    auto old = by_name_.find(upper_case(name));
    // An entry that belongs to a different sheet is left alone. Only when this sheet's entry goes
    // is the copy namer told that the name is free.
    if (old == by_name_.end() || old->second != &sheet) return;
    by_name_.erase(old);
    copy_names_.freed(name);
}

void WorksheetCollection::renamed(const std::string& old_name, const Worksheet& sheet) {
    // The old entry goes first. From "data" to "DATA" both names fold to one key, and in the
    // reverse order let_go would erase the entry just written.
    let_go(old_name, sheet);
    by_name_[upper_case(sheet.name_)] = &sheet;
}

void WorksheetCollection::index_names() {
    // Used when the whole set of sheets is replaced: what copy_names_ remembers was learned from
    // the previous names, so it is dropped along with them.
    by_name_.clear();
    copy_names_.forget();
    for (const WorksheetPtr& sheet : sheets_) by_name_.emplace(upper_case(sheet->name_), sheet.get());
}


WorksheetPtr WorksheetCollection::get(int32_t index) const {
    check_index(index);
    return sheets_[size_t(index)];
}

WorksheetPtr WorksheetCollection::get(const std::string& sheet_name) const {
    const int32_t index = index_of(sheet_name);
    // An unknown name gives a null pointer, while the overload taking an index throws; callers
    // have to test the result.
    return index < 0 ? nullptr : sheets_[size_t(index)];
}

int32_t WorksheetCollection::index_of(const std::string& sheet_name) const {
    auto found = by_name_.find(upper_case(sheet_name));
    // The index stores sheets rather than positions, so moving or inserting sheets needs no change
    // to it. The position is then found by walking sheets_.
    return found == by_name_.end() ? -1 : index_of(*found->second);
}

int32_t WorksheetCollection::index_of(const Worksheet& sheet) const {
    for (size_t i = 0; i < sheets_.size(); ++i)
        if (sheets_[i].get() == &sheet) return int32_t(i);
    return -1;
}

// Callers have already settled that the name is free and that `at` lies within 0 to count(), where
// count() appends. The new sheet's grid starts out new; callers making a copy swap theirs in
// afterwards.
WorksheetPtr WorksheetCollection::attach(std::string name, int32_t at) {
    auto sheet = std::make_shared<Worksheet>(std::move(name));
    sheets_.insert(sheets_.begin() + at, sheet);
    formula_sheets_found_ = false;
    sheet->owner_ = &owner_;
    by_name_.emplace(upper_case(sheet->name_), sheet.get());
    return sheet;
}

int32_t WorksheetCollection::add() {
    // Counting starts after the present number of sheets and goes up past taken names. With Sheet1
    // and Sheet3 the count is 2, so n starts at 3, finds it taken and gives Sheet4; the gap at
    // Sheet2 is not filled.
    for (int32_t n = count() + 1;; ++n) {
        std::string name = "Sheet" + std::to_string(n);
        if (!by_name_.count(upper_case(name))) {
            attach(std::move(name), count());
            return count() - 1;
        }
    }
}

WorksheetPtr WorksheetCollection::add(const std::string& sheet_name) {
    validate_sheet_name(sheet_name);
    check_unique(sheet_name, nullptr);
    return attach(sheet_name, count());
}

std::string WorksheetCollection::free_copy_name(const std::string& base) {
    return copy_names_.name_for(base, by_name_.size());
}

int32_t WorksheetCollection::add_copy(int32_t sheet_index) {
    check_index(sheet_index);
    const WorksheetPtr& source = sheets_[size_t(sheet_index)];
    Vevad copied = source->vevad();
    WorksheetPtr keep = source;  // attaching may move the vector's elements
    const std::string name = free_copy_name(source->name_);
    name_the_copy(copied, keep->name_, name, owner_.checks_cell_text());  // before the copy is attached
    WorksheetPtr sheet = attach(name, count());
    std::swap(sheet->vevad_, copied);
    // Qualified because the local grid named copied hides the function. Observers are told only
    // now, when the new sheet has its cells, its name and its owner.
    engine::copied(*keep, *sheet, {{keep->name_, name}});
    return count() - 1;
}

int32_t WorksheetCollection::add_copy(const std::string& sheet_name) {
    const int32_t index = index_of(sheet_name);
    if (index < 0) no_sheet_named(sheet_name);
    return add_copy(index);
}

void WorksheetCollection::remove_at(int32_t index) {
    check_index(index);
    if (count() == 1)
        fail(exception_types::kInvalidOperation,
             "Cannot remove the sheet '" + sheets_[0]->name_ + "': a workbook keeps at least one sheet");
    // References are dropped while the sheet is still in the workbook with its owner and name.
    // let_go also has to run before the erase, since it takes the name from the sheet's slot.
    forget_references_to(*sheets_[size_t(index)]);
    sheets_[size_t(index)]->owner_ = nullptr;
    let_go(sheets_[size_t(index)]->name_, *sheets_[size_t(index)]);
    sheets_.erase(sheets_.begin() + index);
    formula_sheets_found_ = false;
    // Keeps active_ on the same sheet where it can. With active_ 2, removing sheet 0 makes it 1.
    // Removing the active last sheet, 2 of 3, makes it 1, the new last one. Removing active sheet
    // 1 of 3 leaves 1, which is now the sheet that followed.
    if (active_ > index || active_ >= count()) active_ = std::max(0, active_ - 1);
}

void WorksheetCollection::remove_by_name(const std::string& sheet_name) {
    const int32_t index = index_of(sheet_name);
    if (index < 0) no_sheet_named(sheet_name);
    remove_at(index);
}

bool past_every_sheet_name(const LentText& name) {
    constexpr int64_t kMostUnits = 2 * limits::kSheetNameLength.most;
    return utf16_length(name, kMostUnits) > kMostUnits;
}

void refuse_unknown_sheet(const LentText& name) {
    // A text past the bound is quoted by its head only, so the message doesn't grow with what was
    // handed in; a shorter one is quoted whole.
    no_sheet_named(past_every_sheet_name(name) ? quoted_head(name, limits::kSheetNameLength.most) : utf8_of(name));
}

void WorksheetCollection::move(int32_t from, int32_t to) {
    check_index(from);
    check_index(to);
    WorksheetPtr active = sheets_[size_t(active_)];
    WorksheetPtr sheet = sheets_[size_t(from)];
    sheets_.erase(sheets_.begin() + from);
    // `to` is the place in the finished order, as the insert comes after the erase. From A B C D,
    // moving 0 to 2 leaves B C D and then gives B C A D. The active sheet is looked up again by
    // identity: if it was B, active_ goes from 1 to 0.
    sheets_.insert(sheets_.begin() + to, sheet);
    formula_sheets_found_ = false;
    active_ = index_of(*active);
}

void WorksheetCollection::swap_sheet(int32_t first, int32_t second) {
    check_index(first);
    check_index(second);
    WorksheetPtr active = sheets_[size_t(active_)];
    std::swap(sheets_[size_t(first)], sheets_[size_t(second)]);
    formula_sheets_found_ = false;
    // The active sheet stays active and its number changes: with active_ 0, swapping 0 and 2 makes
    // it 2.
    active_ = index_of(*active);
}

const std::vector<int32_t>& WorksheetCollection::formula_sheets() const {
    // Rebuilt only after sheets_ has changed, with positions in ascending order. The caller gets a
    // reference to the member itself, so a later rebuild changes the list under it.
    if (!formula_sheets_found_) {
        formula_sheets_.clear();
        for (size_t i = 0; i < sheets_.size(); ++i)
            if (sheets_[i]->vevad_.may_hold_formulas()) formula_sheets_.push_back(int32_t(i));
        formula_sheets_found_ = true;
    }
    return formula_sheets_;
}

void WorksheetCollection::set_active_sheet_index(int32_t index) {
    check_index(index);
    active_ = index;
}

const std::string& WorksheetCollection::active_sheet_name() const { return sheets_[size_t(active_)]->name_; }

void WorksheetCollection::set_active_sheet_name(const std::string& sheet_name) {
    const int32_t index = index_of(sheet_name);
    if (index < 0) no_sheet_named(sheet_name);
    active_ = index;
}

void WorksheetCollection::copy_from(const WorksheetCollection& source) {
    if (&source == this) return;
    // All copies are made before the present sheets are touched, so a failure while copying leaves
    // the collection whole.
    std::vector<WorksheetPtr> copies;
    for (const WorksheetPtr& sheet : source.sheets_) {
        auto copy = std::make_shared<Worksheet>(sheet->name_);
        copy->vevad_ = sheet->vevad_;
        copies.push_back(std::move(copy));
    }
    // Has to come before the swap, while sheets_ still holds the old sheets; anyone still holding
    // one then sees that it has left the workbook.
    for (const WorksheetPtr& sheet : sheets_) sheet->owner_ = nullptr;
    sheets_.swap(copies);
    formula_sheets_found_ = false;
    for (const WorksheetPtr& sheet : sheets_) sheet->owner_ = &owner_;
    index_names();
    active_ = source.active_;
    // The copies keep their names, so the list of renames is empty. Telling comes last, when every
    // copy has its owner and can be found by name.
    for (size_t i = 0; i < sheets_.size(); ++i) copied(*source.sheets_[i], *sheets_[i], {});
}

void WorksheetCollection::append_copies(const WorksheetCollection& source) {
    // Names are chosen against the sheets already taken, the new ones included.
    std::vector<WorksheetPtr> sources = source.sheets_;  // `source` may be this collection
    std::vector<std::pair<std::string, Vevad>> planned;
    // by_name_ can't serve here, as the planned sheets aren't attached yet. If this workbook has
    // Sheet1 and the source has Sheet1 and Data, Data keeps its name and Sheet1 gets one from the
    // namer; both are then taken for the sheets that follow.
    std::unordered_set<std::string> taken;  // as upper_case folds them
    for (const WorksheetPtr& sheet : sheets_) taken.insert(upper_case(sheet->name_));
    CopyNamer namer([&](const std::string& folded) { return taken.count(folded) > 0; });
    // Asked as a grid of this workbook asks what it takes; a workbook keeps
    // a sheet always.
    for (const WorksheetPtr& sheet : sources) sheets_.front()->vevad_.check_brought(sheet->vevad_);
    SheetRenames copies;
    for (const WorksheetPtr& sheet : sources) {
        std::string name =
            taken.count(upper_case(sheet->name_)) ? namer.name_for(sheet->name_, taken.size()) : sheet->name_;
        taken.insert(upper_case(name));
        copies.emplace_back(sheet->name_, name);
        planned.emplace_back(name, sheet->vevad_);
    }
    // Asked once the names are settled and before a sheet is attached, so a check that throws
    // leaves this workbook unchanged.
    combine_checks.tell(owner_, source.owner_, copies);
    // The copies refer to each other under the names they take here.
    if (renames_any(copies))
        for (auto& [name, grid] : planned) rename_in_formulas(grid, copies, name, owner_.checks_cell_text());
    // planned and sources run in parallel, so index i pairs each source sheet with its copy. Each
    // copy is announced as soon as it is attached, when those after it are not yet in the
    // workbook.
    for (size_t i = 0; i < planned.size(); ++i) {
        WorksheetPtr sheet = attach(planned[i].first, count());
        std::swap(sheet->vevad_, planned[i].second);
        copied(*sources[i], *sheet, copies);
    }
}

// ---- Workbook -------------------------------------------------------------------

Workbook::Workbook() : worksheets_(*this) { worksheets_.add(); }

// Delegating gives this workbook its first sheet too, which active_sheet_name and append_copies
// count on when they read a sheet without testing for one.
Workbook::Workbook(int32_t file_format) : Workbook() { file_format_ = file_format; }

Workbook::~Workbook() {
    // The body runs before the members are destroyed, so observers still find the sheets in place
    // and owned.
    workbook_end_observers.tell(*this);
}

void Workbook::copy(const Workbook& source) {
    if (&source == this) return;
    date1904_ = source.date1904_;  // before the cells, whose dates it then holds
    checks_cell_text_ = source.checks_cell_text_;
    worksheets_.copy_from(source.worksheets_);
    file_format_ = source.file_format_;
}

void Workbook::set_date1904(bool date1904) {
    // Dates are checked only when the 1904 system is being switched on, since it starts later and
    // earlier dates have no place in it. All sheets are asked before the flag changes, so a
    // refusal leaves the old system in force.
    if (date1904 && !date1904_)
        for (int32_t i = 0; i < worksheets_.count(); ++i) worksheets_.get(i)->vevad().check_dates_held(true);
    date1904_ = date1904;
}

void Workbook::combine(const Workbook& second) { worksheets_.append_copies(second.worksheets_); }

// Every sheet's new texts are checked before any sheet changes.
int32_t Workbook::replace(const TextReplacer& replacer) {
    std::vector<Vevad::ReplacePlan> plans;
    for (int32_t i = 0; i < worksheets_.count(); ++i) plans.push_back(worksheets_.get(i)->vevad().plan_replace(replacer));
    int32_t changed = 0;
    // Plans are matched to sheets by position, so the order of the sheets must not change between
    // the two loops. Each plan is moved out and can be used once.
    for (int32_t i = 0; i < worksheets_.count(); ++i) changed += worksheets_.get(i)->vevad().replace(std::move(plans[size_t(i)]));
    return changed;
}

}  // namespace engine
