// The format-specific options and the one-call conversion: the options'
// constructors record the format their family stands for, as .NET does, so
// that a save or a conversion with them asks the engine for that format
// (which refuses every format it cannot write); a conversion loads the
// source and saves it in one call; an OpenDocument cell-field collection's
// add puts a real field in.
#include <string>

#include "../root/load_save_options.h"
#include "../root/saved_pages.h"
#include "../adapter/engine_objects.h"
#include "../generic/lists.h"
#include "../core/format_codes.h"
#include "../core/logged.h"
#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_numbers.h"
#include "keys/zorvex_velto_ods.h"
#include "keys/zorvex_velto_saving.h"
#include "keys/zorvex_velto_utility.h"

using namespace standin;

namespace {

constexpr int32_t kLoadNumbers = 56;
constexpr int32_t kSaveSqlScript = 514;
constexpr int32_t kSaveEpub = 772;
// HtmlExportDataOptions.ALL: the HTML family's default, which a zero would
// not be a member of.
constexpr int32_t kExportAllData = 255;

ClrHandle options_in(const char* type, const char* format_property, int32_t format) {
    ClrHandle handle = construct_owned(type);
    set_int(peek_object(handle), format_property, format);
    return handle;
}

ClrHandle numbers_ctor() {
    return options_in(api::Numbers::NumbersLoadOptions::name, kept<api::LoadOptions::get_LoadFormat>, kLoadNumbers);
}
ClrHandle sql_ctor() {
    return options_in(api::Saving::SqlScriptSaveOptions::name, kept<api::SaveOptions::get_SaveFormat>, kSaveSqlScript);
}
ClrHandle ebook_options(int32_t format) {
    ClrHandle handle = options_in(api::Saving::EbookSaveOptions::name, kept<api::SaveOptions::get_SaveFormat>, format);
    set_int(object_of(handle), kept<api::HtmlSaveOptions::get_ExportDataOptions>, kExportAllData);
    return handle;
}
ClrHandle ebook_ctor_000() { return ebook_options(kSaveEpub); }

// The source is read and the result written as a workbook's load and save
// would; nothing is written when the source cannot be read.
void convert(const PyStringArg* source, ClrHandle load_options, const PyStringArg* save_as, ClrHandle save_options) {
    std::string from, to;
    if (!require_path(source, "source", from) || !require_path(save_as, "saveAs", to)) return;
    const engine::TextLoadOptions load = text_load_options(load_options);
    engine::TextSaveOptions save = text_save_options(save_options);
    save.pages = saved_pages(save_options);
    answer_void([&] { engine::save_text(*engine::open_text(from, load), to, save); });
}
void convert_000(const PyStringArg* source, const PyStringArg* save_as) { convert(source, nullptr, save_as, nullptr); }

int32_t cell_fields_add(ClrHandle self, int32_t row, int32_t column, int32_t field_type, const PyStringArg* format) {
    if (row < 0 || column < 0) {
        raise_exception(engine::exception_types::kArgumentOutOfRange, "The field's cell is outside the sheet.");
        return 0;
    }
    // The field's code is held as its setter holds it.
    if (!format_code_taken(format)) return 0;
    return append_new_element(self, api::Ods::OdsCellField::name, [&](ClrObject& field) {
        set_int(&field, kept<api::Ods::OdsCellField::get_Row>, row);
        set_int(&field, kept<api::Ods::OdsCellField::get_Column>, column);
        set_int(&field, kept<api::Ods::OdsCellField::get_FieldType>, field_type);
        set_string(&field, kept<api::Ods::OdsCellField::get_CustomFormat>, format);
    });
}

// A conversion is a workbook's load and save in one call.
std::vector<std::string> converts_honour() {
    std::vector<std::string> honoured = load_honoured();
    honoured.insert(honoured.end(), save_honoured().begin(), save_honoured().end());
    return honoured;
}

const std::vector<Behaviour> kEntries = {
    logged<api::Numbers::NumbersLoadOptions::ctor_000, numbers_ctor>(),
    logged<api::Saving::SqlScriptSaveOptions::ctor_000, sql_ctor>(),
    logged<api::Saving::EbookSaveOptions::ctor_000, ebook_ctor_000>(),
    logged<api::Saving::EbookSaveOptions::ctor_001, ebook_options>(),
    logged<api::Utility::ConversionUtility::Convert_000, convert_000>(),
    logged<api::Utility::ConversionUtility::Convert_001, convert>(converts_honour()),
    logged<api::Ods::OdsCellFieldCollection::Add_000, cell_fields_add>(),
};

struct Registrar {
    Registrar() {
        // What a new object of these families reads (options_taken.h).
        register_constructed(api::Numbers::NumbersLoadOptions::name, kept<api::LoadOptions::get_LoadFormat>, kLoadNumbers);
        register_constructed(api::Saving::SqlScriptSaveOptions::name, kept<api::SaveOptions::get_SaveFormat>,
                             kSaveSqlScript);
        register_constructed(api::Saving::EbookSaveOptions::name, kept<api::SaveOptions::get_SaveFormat>, kSaveEpub);
        register_constructed(api::Saving::EbookSaveOptions::name, kept<api::HtmlSaveOptions::get_ExportDataOptions>,
                             kExportAllData);
        register_behaviour(kEntries);
    }
} g_registrar;

}  // namespace
