// Workbook entry points that answer from the engine: a new workbook, one
// loaded from a path or a Python stream, saving it back, copying and
// combining workbooks, and its sheet list.
#include "../core/behaviour.h"
#include "../core/logged.h"
#include "load_save_options.h"
#include "saved_pages.h"
#include "../adapter/engine_copies.h"
#include "../adapter/engine_objects.h"
#include "../adapter/engine_streams.h"
#include "cell_copies.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

ClrHandle book_handle(std::unique_ptr<engine::Workbook> book) {
    return new_handle(new BookObject(share_book(std::move(book))));
}

// Without options, or with options that name nothing, the engine tells the
// format from the file name or the text.
ClrHandle open_path(const PyStringArg* file, ClrHandle options = nullptr) {
    std::string path;
    if (!require_path(file, "file", path)) return nullptr;
    const engine::TextLoadOptions settings = text_load_options(options);
    return answer<ClrHandle>(nullptr, [&] { return book_handle(engine::open_text(path, settings)); });
}

ClrHandle open_stream(const VariantArg* stream, ClrHandle options = nullptr) {
    ClrPyObject source = stream_of(stream);
    const PyRawioCallbacks* io = source ? PythonStream::callbacks() : nullptr;
    if (!io) return nullptr;
    const engine::TextLoadOptions settings = text_load_options(options);
    return answer<ClrHandle>(nullptr, [&] {
        PythonStream input(*io, source);
        return book_handle(engine::open_text(input, settings));
    });
}

// Written with the options' separator, encoding and quoting; without a
// format the engine tells it from the file name.
void save_path(BookObject* object, const PyStringArg* file, const engine::TextSaveOptions& settings) {
    std::string path;
    if (!require_path(file, "fileName", path)) return;
    answer_void([&] { engine::save_text(*object->book, path, settings); });
}

void save_stream(BookObject* object, const VariantArg* stream, const engine::TextSaveOptions& settings) {
    ClrPyObject sink = stream_of(stream);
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
    settings.pages = saved_pages(nullptr);
    return settings;
}

engine::TextSaveOptions by_options(ClrHandle options) {
    engine::TextSaveOptions settings = text_save_options(options);
    settings.pages = saved_pages(options);
    return settings;
}

// ---- constructors ------------------------------------------------------
ClrHandle ctor_000() {
    return answer<ClrHandle>(nullptr, [] { return book_handle(std::make_unique<engine::Workbook>()); });
}
ClrHandle ctor_001(int32_t file_format) {
    return answer<ClrHandle>(nullptr, [&] { return book_handle(std::make_unique<engine::Workbook>(file_format)); });
}
ClrHandle ctor_002(const PyStringArg* file) {
    return open_path(file);
}
ClrHandle ctor_003(const VariantArg* stream) {
    return open_stream(stream);
}
ClrHandle ctor_004(const PyStringArg* file, ClrHandle options) {
    return open_path(file, options);
}
ClrHandle ctor_005(const VariantArg* stream, ClrHandle options) {
    return open_stream(stream, options);
}

// ---- save ----------------------------------------------------------------
void save_000(BookObject* object, const PyStringArg* file, int32_t format) {
    save_path(object, file, in_format(format));
}
void save_001(BookObject* object, const PyStringArg* file) {
    save_path(object, file, in_format(engine::formats::kAuto));
}
void save_002(BookObject* object, const PyStringArg* file, ClrHandle options) {
    save_path(object, file, by_options(options));
}
void save_003(BookObject* object, const VariantArg* stream, int32_t format) {
    save_stream(object, stream, in_format(format));
}
void save_004(BookObject* object, const VariantArg* stream, ClrHandle options) {
    save_stream(object, stream, by_options(options));
}

// ---- replace -------------------------------------------------------------------
// Text for text in every sheet; a null new text removes the place holder.
// The engine keeps no typed replacements, so the other overloads stay generic.
// Both texts are read where the script keeps them: a pattern past its
// limit, a plain key longer than any cell's text, or a replacement past a
// cell's, costs no copy of itself.
int32_t replace_text(BookObject* object, const PyStringArg* place_holder, const PyStringArg* new_value,
                     engine::ReplaceRule rule) {
    if (!require_given(place_holder, "placeHolder")) return 0;
    rule.longest_text = object->book->most_text_units();
    return answer(0, [&] { return object->book->replace(engine::TextReplacer(lent(place_holder), lent(new_value), rule)); });
}
int32_t replace_000(BookObject* object, const PyStringArg* place_holder, const PyStringArg* new_value) {
    return replace_text(object, place_holder, new_value, {});
}

using Replacing = api::ReplaceOptions;
const std::vector<std::string> kReplaceHonoured{kept<Replacing::get_CaseSensitive>,
                                                kept<Replacing::get_MatchEntireCellContents>,
                                                kept<Replacing::get_RegexKey>};

int32_t replace_008(BookObject* object, const PyStringArg* place_holder, const PyStringArg* new_value, ClrHandle options) {
    const ClrObject* given = options ? peek_object(options) : nullptr;  // read, not kept
    engine::ReplaceRule rule;
    if (given) {
        rule.case_sensitive = get_int(given, kept<Replacing::get_CaseSensitive>) != 0;
        rule.whole_cell = get_int(given, kept<Replacing::get_MatchEntireCellContents>) != 0;
        rule.regex = get_int(given, kept<Replacing::get_RegexKey>) != 0;
    }
    return replace_text(object, place_holder, new_value, rule);
}

// ---- copying ---------------------------------------------------------------------
// The source's sheets (with what they keep beside their cells) and defined
// names replace this workbook's; a copy option switched on is refused.
void copy_book(BookObject* object, ClrHandle source) {
    if (!source) return raise_exception(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'source')");
    BookObject* from = target<BookObject>(source);
    if (!from || (from->book != object->book && !book_copy_allowed(from->book, "Workbook.Copy"))) return;
    answer_void([&] {
        std::vector<engine::WorksheetPtr> replaced;
        for (int32_t i = 0; i < object->book->worksheets().count(); ++i) replaced.push_back(object->book->worksheets().get(i));
        object->book->copy(*from->book);
        copy_defined_names(from->book, object->book);
        copy_book_keeping(from->book, object->book);
        for (const engine::WorksheetPtr& sheet : replaced)
            if (!sheet->workbook()) sheet_left(object->book, sheet);
    });
}
void copy_000(BookObject* object, ClrHandle source, ClrHandle options) {
    if (copy_options_done(options, "Workbook.Copy")) copy_book(object, source);
}
void copy_001(BookObject* object, ClrHandle source) {
    copy_book(object, source);
}
// The second workbook's sheets are appended, renamed where their names are
// taken, and its defined names and the named styles its cells carry come
// along.
void combine(BookObject* object, ClrHandle second) {
    if (!second) return raise_exception(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'secondWorkbook')");
    BookObject* from = target<BookObject>(second);
    if (!from) return;
    for (int32_t i = 0; i < from->book->worksheets().count(); ++i)
        if (!sheet_copy_allowed(*from->book->worksheets().get(i), "Workbook.Combine")) return;
    answer_void([&] {
        check_combined_names(from->book, object->book);
        const engine::WorksheetCollection& sources = from->book->worksheets();
        std::vector<std::string> names;
        for (int32_t i = 0; i < sources.count(); ++i) {
            check_styles_between_books(*sources.get(i), kWholeSheet, object->book.get(), "Workbook.Combine");
            names.push_back(sources.get(i)->name());
        }
        object->book->combine(*from->book);
        for (int32_t i = 0; i < sources.count(); ++i) bring_named_styles(*sources.get(i), kWholeSheet, object->book.get());
        // The copies stand last, in the sources' order.
        const engine::WorksheetCollection& sheets = object->book->worksheets();
        engine::SheetRenames copies;
        for (size_t i = 0; i < names.size(); ++i)
            copies.emplace_back(names[i], sheets.get(sheets.count() - int32_t(names.size() - i))->name());
        combine_defined_names(from->book, object->book, copies);
    });
}

// ---- properties ------------------------------------------------------------
ClrHandle get_worksheets(BookObject* object) {
    return new_handle(new SheetsObject(object->book));
}
int32_t get_file_format(BookObject* object) {
    return object->book->file_format();
}
void set_file_format(BookObject* object, int32_t format) {
    object->book->set_file_format(format);
}

// The path a workbook was loaded from, or what was set; None for a new one.
ClrPyObject get_file_name(BookObject* object) {
    const std::string& name = object->book->file_name();
    return name.empty() ? none() : py_text(name);
}
void set_file_name(BookObject* object, const PyStringArg* name) {
    object->book->set_file_name(text_of(name).value_or(""));
}

const std::vector<Behaviour> kEntries = {
    logged<api::Workbook::get_FileName, get_file_name>(), logged<api::Workbook::set_FileName, set_file_name>(),
    logged<api::Workbook::ctor_000, ctor_000>(),   logged<api::Workbook::ctor_001, ctor_001>(),
    logged<api::Workbook::ctor_002, ctor_002>(),   logged<api::Workbook::ctor_003, ctor_003>(),
    logged<api::Workbook::ctor_004, ctor_004>(load_honoured()),
    logged<api::Workbook::ctor_005, ctor_005>(load_honoured()),
    logged<api::Workbook::Save_000, save_000>(),       logged<api::Workbook::Save_001, save_001>(),
    logged<api::Workbook::Save_002, save_002>(save_honoured()),       logged<api::Workbook::Save_003, save_003>(),
    logged<api::Workbook::Save_004, save_004>(save_honoured()),       logged<api::Workbook::get_Worksheets, get_worksheets>(),
    logged<api::Workbook::get_FileFormat, get_file_format>(), logged<api::Workbook::set_FileFormat, set_file_format>(),
    logged<api::Workbook::Replace_000, replace_000>(),   logged<api::Workbook::Replace_008, replace_008>(kReplaceHonoured),
    logged<api::Workbook::Copy_000, copy_000>(copy_options_read()),         logged<api::Workbook::Copy_001, copy_001>(),
    logged<api::Workbook::Combine_000, combine>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
