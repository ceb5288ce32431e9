// The sizes and places that sheets, workbooks and what they hold keep in
// one unit and read in others: a workbook's window in points, a page's
// margins in centimetres, a comment's box and a slicer's size in pixels or
// points. Each twin in another unit reads and writes the one value kept. A
// value is refused where it is not a number, or where any unit of its
// family, its own among them, could not hold what it would read; a size is
// refused below 0 in every unit. Each base registers with its twins as one
// family; only the window's place says it may be below 0.
#include "../core/unit_twins.h"
#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_slicers.h"

using namespace standin;

namespace {

using namespace units;
using Book = api::WorkbookSettings;
using Page = api::PageSetup;
using Note = api::Comment;
using Slicer = api::Slicers::Slicer;

// A family's base in its own unit and its twins, whose value each of them
// must hold (a slicer's points as whole pixels, a window's points in inches
// as a finite number).
template <class Get, class Set, class... Twins>
using Size = SizeFamily<Get, Below0::kRefused, Own<Get, Set>, Twins...>;
template <class Get, class Set, class... Twins>
using Place = SizeFamily<Get, Below0::kTaken, Own<Get, Set>, Twins...>;

struct Registrar {
    Registrar() {
        std::vector<Behaviour> entries;
        Place<Book::get_WindowLeft, Book::set_WindowLeft, In<Book::get_WindowLeftInch, Book::set_WindowLeftInch, kPointsPerInch>,
              In<Book::get_WindowLeftCM, Book::set_WindowLeftCM, kPointsPerCm>>::add_to(entries);
        Place<Book::get_WindowTop, Book::set_WindowTop, In<Book::get_WindowTopInch, Book::set_WindowTopInch, kPointsPerInch>,
              In<Book::get_WindowTopCM, Book::set_WindowTopCM, kPointsPerCm>>::add_to(entries);
        Size<Book::get_WindowWidth, Book::set_WindowWidth, In<Book::get_WindowWidthInch, Book::set_WindowWidthInch, kPointsPerInch>,
             In<Book::get_WindowWidthCM, Book::set_WindowWidthCM, kPointsPerCm>>::add_to(entries);
        Size<Book::get_WindowHeight, Book::set_WindowHeight, In<Book::get_WindowHeightInch, Book::set_WindowHeightInch, kPointsPerInch>,
             In<Book::get_WindowHeightCM, Book::set_WindowHeightCM, kPointsPerCm>>::add_to(entries);

        Size<Page::get_LeftMargin, Page::set_LeftMargin, In<Page::get_LeftMarginInch, Page::set_LeftMarginInch, kCmPerInch>>::add_to(entries);
        Size<Page::get_RightMargin, Page::set_RightMargin, In<Page::get_RightMarginInch, Page::set_RightMarginInch, kCmPerInch>>::add_to(entries);
        Size<Page::get_TopMargin, Page::set_TopMargin, In<Page::get_TopMarginInch, Page::set_TopMarginInch, kCmPerInch>>::add_to(entries);
        Size<Page::get_BottomMargin, Page::set_BottomMargin, In<Page::get_BottomMarginInch, Page::set_BottomMarginInch, kCmPerInch>>::add_to(entries);
        Size<Page::get_HeaderMargin, Page::set_HeaderMargin, In<Page::get_HeaderMarginInch, Page::set_HeaderMarginInch, kCmPerInch>>::add_to(entries);
        Size<Page::get_FooterMargin, Page::set_FooterMargin, In<Page::get_FooterMarginInch, Page::set_FooterMarginInch, kCmPerInch>>::add_to(entries);

        Size<Note::get_Width, Note::set_Width, In<Note::get_WidthInch, Note::set_WidthInch, kPixelsPerInch>,
             In<Note::get_WidthCM, Note::set_WidthCM, kPixelsPerCm>>::add_to(entries);
        Size<Note::get_Height, Note::set_Height, In<Note::get_HeightInch, Note::set_HeightInch, kPixelsPerInch>,
             In<Note::get_HeightCM, Note::set_HeightCM, kPixelsPerCm>>::add_to(entries);

        Size<Slicer::get_Width, Slicer::set_Width, In<Slicer::get_WidthPixel, Slicer::set_WidthPixel, kPointsPerPixel>>::add_to(entries);
        Size<Slicer::get_Height, Slicer::set_Height, In<Slicer::get_HeightPixel, Slicer::set_HeightPixel, kPointsPerPixel>>::add_to(entries);
        Size<Slicer::get_ColumnWidth, Slicer::set_ColumnWidth,
             In<Slicer::get_ColumnWidthPixel, Slicer::set_ColumnWidthPixel, kPointsPerPixel>>::add_to(entries);
        Size<Slicer::get_RowHeight, Slicer::set_RowHeight, In<Slicer::get_RowHeightPixel, Slicer::set_RowHeightPixel, kPointsPerPixel>>::add_to(entries);
        register_behaviour(entries);
    }
} g_registrar;

}  // namespace
