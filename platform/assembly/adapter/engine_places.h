// The identities of the places in engine workbooks that objects stand for,
// and their lifetimes: one identity per place and kind, tied to what keeps
// it, and what behaviours keep beside a place, which goes with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "../../engine/engine.h"

namespace standin {

// The sheet collections that have an identity of their own while their
// sheet lives (see SheetCollectionObject).
enum class SheetCollection { rows, columns, ranges, charts };
// The kind of place identity (lasting_identity) of each.
constexpr int sheet_collection_place_kind(SheetCollection kind) { return 5 + static_cast<int>(kind); }

using BookPtr = std::shared_ptr<engine::Workbook>;

// Every read of a workbook, its sheets or a sheet's grid makes a new object;
// they share one identity per engine place and kind, so that what a member
// keeps on the .NET object (a property set, a child made on first read)
// is there through every handle. `fresh` is the new object's own identity,
// which becomes the place's when it has none yet.
// A place's identity is tied to `owner` when it is made (see tie_identity).
uint64_t lasting_identity(const std::shared_ptr<const void>& place, int kind, uint64_t fresh, uint64_t owner = 0);

// A workbook the engine made, shared by every object that stands for a
// place in it. The workbook's identity is the root that what the workbook
// keeps is tied to (its sheets, their charts, the elements of its
// collections, the children of all these): a handle of any of them keeps
// the workbook, and when the last goes, what the stand-in kept for them is
// released.
BookPtr share_book(std::unique_ptr<engine::Workbook> book);
uint64_t book_identity(const BookPtr& book, uint64_t fresh = 0);
// The identity of a sheet, tied to its workbook's when the workbook is
// given; what a sheet keeps (the styles of its cells) is tied to it.
uint64_t sheet_identity(const engine::WorksheetPtr& sheet, const BookPtr* book, uint64_t fresh = 0);
// A sheet taken out of its workbook (removed, or replaced by a copy) no
// longer goes with it: what it keeps goes now, or with the last handle that
// holds the sheet (untie_identity).
void sheet_left(const BookPtr& book, const engine::WorksheetPtr& sheet);

// The identity of a workbook's sheet list, tied to the workbook's.
uint64_t sheet_list_identity(const BookPtr& book, uint64_t fresh = 0);
// The shared workbook that objects stand for, null for one they never did.
BookPtr placed_book(const engine::Workbook* book);
// The identity of a sheet of a workbook that objects stand for, tied to the
// workbook's, made now when it has none; 0 for a sheet of no such workbook.
uint64_t placed_sheet_identity(const engine::Worksheet& sheet);

// The identity of the live sheet whose grid this is, without making one: 0
// while no object stood for the sheet (and so nothing is kept on it).
uint64_t kept_sheet_identity(const engine::Vevad& grid);

// The identity of a sheet's grid, tied to the sheet's. The kept one is 0
// while no object stood for the grid (and so nothing is kept on it); the
// placed one is made now for a sheet of a workbook that objects stand for,
// and is 0 for any other.
uint64_t grid_identity(const engine::WorksheetPtr& sheet, const BookPtr& book, uint64_t fresh = 0);
uint64_t kept_grid_identity(const engine::Worksheet& sheet);
uint64_t placed_grid_identity(const engine::Worksheet& sheet);

// What a behaviour keeps beside engine sheets and workbooks by their address
// (their collections' identities, their charts, their styles): `forget` lets
// go of what it keeps for one as the sheet or workbook goes, `count` tells
// for how many it keeps something, for the tests of lifetimes. Both run
// under no lock of the stand-in's core.
struct PlaceKeeper {
    void (*forget)(const void* place);
    size_t (*count)();
};
void add_place_keeper(PlaceKeeper keeper);
// The places every keeper keeps something for.
size_t kept_places();

}  // namespace standin
