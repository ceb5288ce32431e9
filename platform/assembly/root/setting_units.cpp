// The sizes and places that sheets, workbooks and what they hold keep in
// one unit and read in others: a workbook's window in points, a page's
// margins in centimetres, a comment's box and a slicer's size in pixels or
// points. Each twin in another unit reads and writes the one value kept. A
// size is refused below 0 in every unit, its own among them, so each base
// registers as a twin of itself; only the window's place says it may be
// below 0.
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

struct Registrar {
    Registrar() {
        std::vector<Behaviour> entries;
        constexpr Below0 kPlace = Below0::kTaken;
        UnitTwin<Book::get_WindowLeftInch, Book::set_WindowLeftInch, Book::get_WindowLeft, kPointsPerInch, kPlace>::add_to(entries);
        UnitTwin<Book::get_WindowLeftCM, Book::set_WindowLeftCM, Book::get_WindowLeft, kPointsPerCm, kPlace>::add_to(entries);
        UnitTwin<Book::get_WindowTopInch, Book::set_WindowTopInch, Book::get_WindowTop, kPointsPerInch, kPlace>::add_to(entries);
        UnitTwin<Book::get_WindowTopCM, Book::set_WindowTopCM, Book::get_WindowTop, kPointsPerCm, kPlace>::add_to(entries);
        OwnUnit<Book::get_WindowWidth, Book::set_WindowWidth>::add_to(entries);
        UnitTwin<Book::get_WindowWidthInch, Book::set_WindowWidthInch, Book::get_WindowWidth, kPointsPerInch>::add_to(entries);
        UnitTwin<Book::get_WindowWidthCM, Book::set_WindowWidthCM, Book::get_WindowWidth, kPointsPerCm>::add_to(entries);
        OwnUnit<Book::get_WindowHeight, Book::set_WindowHeight>::add_to(entries);
        UnitTwin<Book::get_WindowHeightInch, Book::set_WindowHeightInch, Book::get_WindowHeight, kPointsPerInch>::add_to(entries);
        UnitTwin<Book::get_WindowHeightCM, Book::set_WindowHeightCM, Book::get_WindowHeight, kPointsPerCm>::add_to(entries);

        OwnUnit<Page::get_LeftMargin, Page::set_LeftMargin>::add_to(entries);
        UnitTwin<Page::get_LeftMarginInch, Page::set_LeftMarginInch, Page::get_LeftMargin, kCmPerInch>::add_to(entries);
        OwnUnit<Page::get_RightMargin, Page::set_RightMargin>::add_to(entries);
        UnitTwin<Page::get_RightMarginInch, Page::set_RightMarginInch, Page::get_RightMargin, kCmPerInch>::add_to(entries);
        OwnUnit<Page::get_TopMargin, Page::set_TopMargin>::add_to(entries);
        UnitTwin<Page::get_TopMarginInch, Page::set_TopMarginInch, Page::get_TopMargin, kCmPerInch>::add_to(entries);
        OwnUnit<Page::get_BottomMargin, Page::set_BottomMargin>::add_to(entries);
        UnitTwin<Page::get_BottomMarginInch, Page::set_BottomMarginInch, Page::get_BottomMargin, kCmPerInch>::add_to(entries);
        OwnUnit<Page::get_HeaderMargin, Page::set_HeaderMargin>::add_to(entries);
        UnitTwin<Page::get_HeaderMarginInch, Page::set_HeaderMarginInch, Page::get_HeaderMargin, kCmPerInch>::add_to(entries);
        OwnUnit<Page::get_FooterMargin, Page::set_FooterMargin>::add_to(entries);
        UnitTwin<Page::get_FooterMarginInch, Page::set_FooterMarginInch, Page::get_FooterMargin, kCmPerInch>::add_to(entries);

        OwnUnit<Note::get_Width, Note::set_Width>::add_to(entries);
        UnitTwin<Note::get_WidthInch, Note::set_WidthInch, Note::get_Width, kPixelsPerInch>::add_to(entries);
        UnitTwin<Note::get_WidthCM, Note::set_WidthCM, Note::get_Width, kPixelsPerCm>::add_to(entries);
        OwnUnit<Note::get_Height, Note::set_Height>::add_to(entries);
        UnitTwin<Note::get_HeightInch, Note::set_HeightInch, Note::get_Height, kPixelsPerInch>::add_to(entries);
        UnitTwin<Note::get_HeightCM, Note::set_HeightCM, Note::get_Height, kPixelsPerCm>::add_to(entries);

        OwnUnit<Slicer::get_Width, Slicer::set_Width>::add_to(entries);
        UnitTwin<Slicer::get_WidthPixel, Slicer::set_WidthPixel, Slicer::get_Width, kPointsPerPixel>::add_to(entries);
        OwnUnit<Slicer::get_Height, Slicer::set_Height>::add_to(entries);
        UnitTwin<Slicer::get_HeightPixel, Slicer::set_HeightPixel, Slicer::get_Height, kPointsPerPixel>::add_to(entries);
        OwnUnit<Slicer::get_ColumnWidth, Slicer::set_ColumnWidth>::add_to(entries);
        UnitTwin<Slicer::get_ColumnWidthPixel, Slicer::set_ColumnWidthPixel, Slicer::get_ColumnWidth, kPointsPerPixel>::add_to(entries);
        OwnUnit<Slicer::get_RowHeight, Slicer::set_RowHeight>::add_to(entries);
        UnitTwin<Slicer::get_RowHeightPixel, Slicer::set_RowHeightPixel, Slicer::get_RowHeight, kPointsPerPixel>::add_to(entries);
        register_behaviour(entries);
    }
} g_registrar;

}  // namespace
