// What a PDF says of its workbook: the title, author, subject and keywords
// of the built-in document properties, as their entries hold them (a
// property never set has none, and the PDF leaves it out). A workbook no
// object stands for has no properties of its own.
#include <memory>
#include <string>

#include "../../engine/cell_value.h"
#include "../../engine/paged_files.h"
#include "../adapter/engine_objects.h"
#include "../adapter/engine_places.h"
#include "../core/logged.h"
#include "../generic/lists.h"
#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_properties.h"
#include "property_values.h"

using namespace standin;

namespace {

using api::Properties::DocumentProperty;
using B = api::Properties::BuiltInDocumentPropertyCollection;

// The text of each entry named `name` in the list, last one set winning.
void read_texts(const ElementList& list, engine::PdfInformation& out) {
    const std::pair<std::u16string, std::string*> wanted[] = {
        {to_utf16(kept<B::get_Title>), &out.title},
        {to_utf16(kept<B::get_Author>), &out.author},
        {to_utf16(kept<B::get_Subject>), &out.subject},
        {to_utf16(kept<B::get_Keywords>), &out.keywords},
    };
    for (int32_t i = 0; i < list.count(); ++i) {
        ClrHandle entry = list.handle_at(i);
        if (!entry) continue;
        std::u16string name;
        if (get_text(object_of(entry), kept<DocumentProperty::get_Name>, name))
            for (const auto& [key, text] : wanted)
                if (key == name) {
                    const engine::CellValue value = property_value(*object_of(entry));
                    *text = engine::is_empty(value) ? std::string() : engine::read_string(value);
                }
        free_handle(entry);
    }
}

engine::PdfInformation information_of(const engine::Workbook& workbook) {
    engine::PdfInformation out;
    const BookPtr book = placed_book(&workbook);
    const uint64_t id = book ? stored_child(book_identity(book), kept<api::Workbook::get_BuiltInDocumentProperties>) : 0;
    std::unique_ptr<ElementList> list = id ? element_list_of(id, B::name) : nullptr;
    if (list) read_texts(*list, out);
    return out;
}

struct Registrar {
    Registrar() { engine::set_information_reader(information_of); }
} g_registrar;

}  // namespace
