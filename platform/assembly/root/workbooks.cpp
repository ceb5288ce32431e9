// Workbook entry points that answer from the engine: a new workbook, one
// loaded from a path or a Python stream, saving it back, copying and
// combining workbooks, and its sheet list.
#include "../core/behaviour.h"
#include "load_save_options.h"
#include "../adapter/engine_objects.h"
#include "../adapter/engine_streams.h"
#include "sheet_members.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

constexpr const char* kWorkbook = api::Workbook::delegate;

ClrHandle book_handle(std::unique_ptr<engine::Workbook> book) {
    return new_handle(new BookObject(share_book(std::move(book))));
}

// Without options, or with options that name nothing, the engine tells the
// format from the file name or the text.
ClrHandle open_path(const PyStringArg* file, ClrHandle options = nullptr) {
    std::string path;
    if (!require_path(file, "file", path) || !options_honoured(options)) return nullptr;
    const engine::TextLoadOptions settings = text_load_options(options);
    return answer<ClrHandle>(nullptr, [&] { return book_handle(engine::open_text(path, settings)); });
}

ClrHandle open_stream(const VariantArg* stream, ClrHandle options = nullptr) {
    ClrPyObject source = stream_of(stream);
    const PyRawioCallbacks* io = source ? PythonStream::callbacks() : nullptr;
    if (!io || !options_honoured(options)) return nullptr;
    const engine::TextLoadOptions settings = text_load_options(options);
    return answer<ClrHandle>(nullptr, [&] {
        PythonStream input(*io, source);
        return book_handle(engine::open_text(input, settings));
    });
}

// Written with the options' separator, encoding and quoting; without a
// format the engine tells it from the file name.
void save_path(ClrHandle self, const PyStringArg* file, const engine::TextSaveOptions& settings) {
    BookObject* object = target<BookObject>(self);
    std::string path;
    if (!object || !require_path(file, "fileName", path)) return;
    answer_void([&] { engine::save_text(*object->book, path, settings); });
}

void save_stream(ClrHandle self, const VariantArg* stream, const engine::TextSaveOptions& settings) {
    BookObject* object = target<BookObject>(self);
    ClrPyObject sink = object ? stream_of(stream) : nullptr;
    const PyRawioCallbacks* io = sink ? PythonStream::callbacks() : nullptr;
    if (!io) return;
    answer_void([&] {
        PythonStream output(*io, sink);
        engine::save_text(*object->book, output, settings);
    });
}

engine::TextSaveOptions in_format(int32_t format) {
    engine::TextSaveOptions settings;
    settings.format = format;
    return settings;
}

// ---- constructors ------------------------------------------------------
ClrHandle ctor_000() {
    if (call_watched() && enter(kWorkbook, api::Workbook::ctor_000::member)) return nullptr;
    return answer<ClrHandle>(nullptr, [] { return book_handle(std::make_unique<engine::Workbook>()); });
}
ClrHandle ctor_001(int32_t file_format) {
    if (call_watched() && enter(kWorkbook, api::Workbook::ctor_001::member, {show_int(file_format)})) return nullptr;
    return answer<ClrHandle>(nullptr, [&] { return book_handle(std::make_unique<engine::Workbook>(file_format)); });
}
ClrHandle ctor_002(const PyStringArg* file) {
    if (call_watched() && enter(kWorkbook, api::Workbook::ctor_002::member, {show(file)})) return nullptr;
    return open_path(file);
}
ClrHandle ctor_003(const VariantArg* stream) {
    if (call_watched() && enter(kWorkbook, api::Workbook::ctor_003::member, {show(stream)})) return nullptr;
    return open_stream(stream);
}
ClrHandle ctor_004(const PyStringArg* file, ClrHandle options) {
    if (call_watched() && enter(kWorkbook, api::Workbook::ctor_004::member, {show(file), show_handle(options)})) return nullptr;
    return open_path(file, options);
}
ClrHandle ctor_005(const VariantArg* stream, ClrHandle options) {
    if (call_watched() && enter(kWorkbook, api::Workbook::ctor_005::member, {show(stream), show_handle(options)})) return nullptr;
    return open_stream(stream, options);
}

// ---- save ----------------------------------------------------------------
void save_000(ClrHandle self, const PyStringArg* file, int32_t format) {
    if (call_watched() && enter(kWorkbook, api::Workbook::Save_000::member, {show_handle(self), show(file), show_int(format)})) return;
    save_path(self, file, in_format(format));
}
void save_001(ClrHandle self, const PyStringArg* file) {
    if (call_watched() && enter(kWorkbook, api::Workbook::Save_001::member, {show_handle(self), show(file)})) return;
    save_path(self, file, in_format(engine::formats::kAuto));
}
void save_002(ClrHandle self, const PyStringArg* file, ClrHandle options) {
    if (call_watched() && enter(kWorkbook, api::Workbook::Save_002::member, {show_handle(self), show(file), show_handle(options)})) return;
    if (options_honoured(options)) save_path(self, file, text_save_options(options));
}
void save_003(ClrHandle self, const VariantArg* stream, int32_t format) {
    if (call_watched() && enter(kWorkbook, api::Workbook::Save_003::member, {show_handle(self), show(stream), show_int(format)})) return;
    save_stream(self, stream, in_format(format));
}
void save_004(ClrHandle self, const VariantArg* stream, ClrHandle options) {
    if (call_watched() && enter(kWorkbook, api::Workbook::Save_004::member, {show_handle(self), show(stream), show_handle(options)})) return;
    if (options_honoured(options)) save_stream(self, stream, text_save_options(options));
}

// ---- replace -------------------------------------------------------------------
// Text for text in every sheet; a null new text removes the place holder.
// The engine keeps no typed replacements, so the other overloads stay generic.
int32_t replace_text(ClrHandle self, const PyStringArg* place_holder, const PyStringArg* new_value) {
    BookObject* object = target<BookObject>(self);
    std::string old_text;
    if (!object || !require_text(place_holder, "placeHolder", old_text)) return 0;
    std::string new_text = text_of(new_value).value_or("");
    return answer(0, [&] { return object->book->replace(old_text, new_text); });
}
int32_t replace_000(ClrHandle self, const PyStringArg* place_holder, const PyStringArg* new_value) {
    if (call_watched() && enter(kWorkbook, api::Workbook::Replace_000::member, {show_handle(self), show(place_holder), show(new_value)}))
        return 0;
    return replace_text(self, place_holder, new_value);
}
// Replace options carry nothing in the stand-in.
int32_t replace_008(ClrHandle self, const PyStringArg* place_holder, const PyStringArg* new_value, ClrHandle options) {
    if (call_watched() && enter(kWorkbook, api::Workbook::Replace_008::member,
                                {show_handle(self), show(place_holder), show(new_value), show_handle(options)}))
        return 0;
    return replace_text(self, place_holder, new_value);
}

// ---- copying ---------------------------------------------------------------------
// The source's sheets (with what they keep beside their cells) and defined
// names replace this workbook's; copy options carry nothing in the stand-in.
void copy_book(ClrHandle self, ClrHandle source) {
    BookObject* object = target<BookObject>(self);
    if (!object) return;
    if (!source) return raise_exception("System.ArgumentNullException", "Value cannot be null. (Parameter 'source')");
    BookObject* from = target<BookObject>(source);
    if (!from) return;
    answer_void([&] {
        std::vector<engine::WorksheetPtr> replaced;
        for (int32_t i = 0; i < object->book->worksheets().count(); ++i) replaced.push_back(object->book->worksheets().get(i));
        object->book->copy(*from->book);
        copy_defined_names(from->book, object->book);
        for (const engine::WorksheetPtr& sheet : replaced)
            if (!sheet->workbook()) sheet_left(object->book, sheet);
    });
}
void copy_000(ClrHandle self, ClrHandle source, ClrHandle options) {
    if (call_watched() && enter(kWorkbook, api::Workbook::Copy_000::member, {show_handle(self), show_handle(source), show_handle(options)})) return;
    copy_book(self, source);
}
void copy_001(ClrHandle self, ClrHandle source) {
    if (call_watched() && enter(kWorkbook, api::Workbook::Copy_001::member, {show_handle(self), show_handle(source)})) return;
    copy_book(self, source);
}
// The second workbook's sheets are appended, renamed where their names are taken.
void combine(ClrHandle self, ClrHandle second) {
    if (call_watched() && enter(kWorkbook, api::Workbook::Combine_000::member, {show_handle(self), show_handle(second)})) return;
    BookObject* object = target<BookObject>(self);
    if (!object) return;
    if (!second) return raise_exception("System.ArgumentNullException", "Value cannot be null. (Parameter 'secondWorkbook')");
    if (BookObject* from = target<BookObject>(second)) answer_void([&] { object->book->combine(*from->book); });
}

// ---- properties ------------------------------------------------------------
ClrHandle get_worksheets(ClrHandle self) {
    if (call_watched() && enter(kWorkbook, api::Workbook::get_Worksheets::member, {show_handle(self)})) return nullptr;
    BookObject* object = target<BookObject>(self);
    return object ? new_handle(new SheetsObject(object->book)) : nullptr;
}
int32_t get_file_format(ClrHandle self) {
    if (call_watched() && enter(kWorkbook, api::Workbook::get_FileFormat::member, {show_handle(self)})) return 0;
    BookObject* object = target<BookObject>(self);
    return object ? object->book->file_format() : 0;
}
void set_file_format(ClrHandle self, int32_t format) {
    if (call_watched() && enter(kWorkbook, api::Workbook::set_FileFormat::member, {show_handle(self), show_int(format)})) return;
    if (BookObject* object = target<BookObject>(self)) object->book->set_file_format(format);
}

// The path a workbook was loaded from, or what was set; None for a new one.
ClrPyObject get_file_name(ClrHandle self) {
    if (call_watched() && enter(kWorkbook, api::Workbook::get_FileName::member, {show_handle(self)})) return nullptr;
    BookObject* object = target<BookObject>(self);
    if (!object) return nullptr;
    const std::string& name = object->book->file_name();
    return name.empty() ? none() : py_text(name);
}
void set_file_name(ClrHandle self, const PyStringArg* name) {
    if (call_watched() && enter(kWorkbook, api::Workbook::set_FileName::member, {show_handle(self), show(name)})) return;
    if (BookObject* object = target<BookObject>(self)) object->book->set_file_name(text_of(name).value_or(""));
}

const Behaviour kEntries[] = {
    override<api::Workbook::get_FileName>(get_file_name), override<api::Workbook::set_FileName>(set_file_name),
    override<api::Workbook::ctor_000>(ctor_000),   override<api::Workbook::ctor_001>(ctor_001),
    override<api::Workbook::ctor_002>(ctor_002),   override<api::Workbook::ctor_003>(ctor_003),
    override<api::Workbook::ctor_004>(ctor_004),   override<api::Workbook::ctor_005>(ctor_005),
    override<api::Workbook::Save_000>(save_000),       override<api::Workbook::Save_001>(save_001),
    override<api::Workbook::Save_002>(save_002),       override<api::Workbook::Save_003>(save_003),
    override<api::Workbook::Save_004>(save_004),       override<api::Workbook::get_Worksheets>(get_worksheets),
    override<api::Workbook::get_FileFormat>(get_file_format), override<api::Workbook::set_FileFormat>(set_file_format),
    override<api::Workbook::Replace_000>(replace_000),   override<api::Workbook::Replace_008>(replace_008),
    override<api::Workbook::Copy_000>(copy_000),         override<api::Workbook::Copy_001>(copy_001),
    override<api::Workbook::Combine_000>(combine),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries, sizeof kEntries / sizeof kEntries[0]); }
} g_registrar;

}  // namespace
