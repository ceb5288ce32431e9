// The sheet of a shape: the sheet whose shape collection holds it. A sheet's
// collections are reached through a handle of the sheet, which names its
// workbook; each such read notes the pair here, so that a shape
// can hand out its sheet as every other object of the sheet does.
#include <map>
#include <mutex>

#include "../core/logged.h"
#include "../adapter/engine_objects.h"
#include "../generic/lists.h"
#include "sheet_shapes.h"
#include "../root/sheet_collections.h"
#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_drawing.h"

using namespace standin;

namespace {

struct Owner {
    std::weak_ptr<engine::Workbook> book;
    std::weak_ptr<engine::Worksheet> sheet;
};
struct Owners {
    std::mutex mutex;
    std::map<const engine::Worksheet*, Owner> of;
};
Owners& owners() {
    static auto* o = new Owners;
    return *o;
}

void forget_owner(const void* place) {
    std::lock_guard<std::mutex> lock(owners().mutex);
    owners().of.erase(static_cast<const engine::Worksheet*>(place));
}
size_t noted_owners() {
    std::lock_guard<std::mutex> lock(owners().mutex);
    return owners().of.size();
}

// The sheet's shapes hold its text boxes too.
bool holds(const engine::WorksheetPtr& sheet, uint64_t shape) {
    constexpr const char* kShapes = api::Drawing::ShapeCollection::name;
    const uint64_t id = sheet_collection_id<api::Worksheet::get_Shapes>(sheet, kShapes);
    std::unique_ptr<ElementList> list = element_list_of(id, kShapes);
    for (int32_t i = 0; list && i < list->count(); ++i) {
        const HeldHandle h = list->held_at(i);
        if (h && object_of(h.get())->id == shape) return true;
    }
    return false;
}

// None for a shape no sheet holds (one in a chart or a group).
ClrHandle shape_sheet(ClrObject* shape) {
    std::vector<std::pair<BookPtr, engine::WorksheetPtr>> live;
    {
        std::lock_guard<std::mutex> lock(owners().mutex);
        for (auto it = owners().of.begin(); it != owners().of.end();) {
            BookPtr book = it->second.book.lock();
            engine::WorksheetPtr sheet = it->second.sheet.lock();
            if (!book || !sheet) {
                it = owners().of.erase(it);
                continue;
            }
            live.emplace_back(std::move(book), std::move(sheet));
            ++it;
        }
    }
    return answer<ClrHandle>(nullptr, [&]() -> ClrHandle {
        for (const auto& [book, sheet] : live)
            if (holds(sheet, shape->id)) return new_handle(new SheetObject(book, sheet));
        return nullptr;
    });
}

const std::vector<Behaviour> kEntries = {
    logged<api::Drawing::Shape::get_Worksheet, shape_sheet>(),
};

struct Registrar {
    Registrar() {
        register_behaviour(kEntries);
        add_place_keeper({&forget_owner, &noted_owners});
    }
} g_registrar;

}  // namespace

void standin::note_shape_sheet(ClrHandle sheet_handle) {
    auto* sheet = dynamic_cast<SheetObject*>(object_of(sheet_handle));
    if (!sheet) return;
    std::lock_guard<std::mutex> lock(owners().mutex);
    owners().of[sheet->sheet.get()] = Owner{sheet->book, sheet->sheet};
}
