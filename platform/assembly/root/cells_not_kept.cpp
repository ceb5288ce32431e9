// What a cell of the stand-in does not keep or work out: these members are
// refused rather than stored on a cell object that the next read does not
// see, or answered with a figure that contradicts the cell. The cell's plain
// value, its formula in A1 notation, its style, merge and comment are
// answered from the engine (cells.cpp and beside it); array, shared, dynamic
// and table formulas, rich text, calculation, the layout of values and the
// rules of the sheet that cover a cell are not kept.
#include "../core/refusals.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

using C = api::Cell;

constexpr char kFormulaKinds[] =
    "The stand-in keeps one plain formula per cell: no array, shared, dynamic array or table formulas.";
constexpr char kR1C1[] = "The stand-in keeps formulas in A1 notation only, not in R1C1 notation.";
constexpr char kRichText[] = "The stand-in keeps a cell's plain text, not rich text, its characters' fonts or HTML.";
constexpr char kCalculation[] =
    "The stand-in keeps formulas but does not calculate them or follow their precedents and dependents.";
constexpr char kLayout[] = "The stand-in does not lay out cell values, so it has no width or height of a value.";
constexpr char kRules[] = "The stand-in does not tie validations or tables to the cells they cover.";
constexpr char kExport[] = "The stand-in does not export a single cell as HTML or JSON.";
constexpr char kReplace[] = "The stand-in replaces text in a whole sheet or grid, not in one cell.";
constexpr char kLinks[] = "The stand-in does not follow links from formulas to other workbooks.";
constexpr char kCellKinds[] =
    "The stand-in keeps no check boxes, embedded images or shared style indexes in cells.";

const std::vector<Behaviour> kEntries = {
    refuse<C::SetArrayFormula_000, kFormulaKinds>(),
    refuse<C::SetArrayFormula_001, kFormulaKinds>(),
    refuse<C::SetArrayFormula_002, kFormulaKinds>(),
    refuse<C::SetArrayFormula_003, kFormulaKinds>(),
    refuse<C::SetSharedFormula_000, kFormulaKinds>(),
    refuse<C::SetSharedFormula_001, kFormulaKinds>(),
    refuse<C::SetSharedFormula_002, kFormulaKinds>(),
    refuse<C::SetSharedFormula_003, kFormulaKinds>(),
    refuse<C::SetDynamicArrayFormula_000, kFormulaKinds>(),
    refuse<C::SetDynamicArrayFormula_001, kFormulaKinds>(),
    refuse<C::SetDynamicArrayFormula_002, kFormulaKinds>(),
    refuse<C::SetTableFormula_000, kFormulaKinds>(),
    refuse<C::SetTableFormula_001, kFormulaKinds>(),
    refuse<C::SetTableFormula_002, kFormulaKinds>(),
    refuse<C::SetTableFormula_003, kFormulaKinds>(),
    refuse<C::GetArrayRange_000, kFormulaKinds>(),
    refuse<C::RemoveArrayFormula_000, kFormulaKinds>(),
    refuse<C::get_R1C1Formula, kR1C1>(),
    refuse<C::set_R1C1Formula, kR1C1>(),
    refuse<C::GetCharacters_000, kRichText>(),
    refuse<C::GetCharacters_001, kRichText>(),
    refuse<C::Characters_000, kRichText>(),
    refuse<C::SetCharacters_000, kRichText>(),
    refuse<C::InsertText_000, kRichText>(),
    refuse<C::get_HtmlString, kRichText>(),
    refuse<C::set_HtmlString, kRichText>(),
    refuse<C::Calculate_000, kCalculation>(),
    refuse<C::GetPrecedents_000, kCalculation>(),
    refuse<C::GetDependents_000, kCalculation>(),
    refuse<C::GetLeafs_000, kCalculation>(),
    refuse<C::GetLeafs_001, kCalculation>(),
    refuse<C::GetWidthOfValue_000, kLayout>(),
    refuse<C::GetHeightOfValue_000, kLayout>(),
    refuse<C::GetValidation_000, kRules>(),
    refuse<C::GetValidationValue_000, kRules>(),
    refuse<C::get_IsInTable, kRules>(),
    refuse<C::GetHtmlString_000, kExport>(),
    refuse<C::ToJson_000, kExport>(),
    refuse<C::Replace_000, kReplace>(),
    refuse<C::get_ContainsExternalLink, kLinks>(),
    refuse<C::get_IsCheckBoxStyle, kCellKinds>(),
    refuse<C::set_IsCheckBoxStyle, kCellKinds>(),
    refuse<C::get_EmbeddedImage, kCellKinds>(),
    refuse<C::set_EmbeddedImage, kCellKinds>(),
    refuse<C::get_SharedStyleIndex, kCellKinds>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
