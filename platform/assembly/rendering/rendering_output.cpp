// Rendering as a script sees it: sheet and workbook renderers that write
// their pages as white pictures to a path or through a Python stream (a
// page that holds a value, a chart or a shape, or what it would show beyond
// its values, is refused, since the engine draws nothing into pixels), the
// page counts of renderers and previews, sheet sets whose index and name arrays
// are read (and checked) while they are made, the child entries a bookmark
// keeps, and the name, size, text, font and image that fonts and watermarks
// are made with. Every other property of these types keeps what was set,
// and a method with none here is refused.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../adapter/engine_objects.h"
#include "../adapter/engine_streams.h"
#include "../generic/facades.h"
#include "../interop/collections.h"
#include "../core/logged.h"
#include "../core/private_slots.h"
#include "../../engine/picture_files.h"
#include "../../engine/printed_pages.h"
#include "keys/elements.h"
#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_rendering.h"

using namespace standin;

namespace {

constexpr int32_t kImageJpeg = 5;
constexpr int32_t kImagePng = 6;
constexpr int32_t kImageTiff = 67;

// ---- renderers and previews ------------------------------------------------------
// A renderer lays out its pages when it is made: one per printed sheet (a
// hidden one prints none), each of its sheet's paper and orientation as
// the saves print it (engine/printed_pages.h), at the resolution its
// options asked for, in the image type they chose. The options are only
// read here (peek_object): they stay the script's, and the renderer goes
// with its last handle as anything a constructor made.
constexpr int64_t kScreenDpi = 96;
// What a renderer took from its options and its pages, which it describes
// no property of; each page's sides are kept under its index.
constexpr PrivateSlot kImageType("ImageType");
constexpr PrivateSlot kQuality("Quality");
constexpr PrivateSlot kPageWidth("PageWidth");
constexpr PrivateSlot kPageHeight("PageHeight");
constexpr PrivateSlot kPageInches("PageInches");
// Why a page's picture is refused, as it was laid out; none: it is white.
constexpr PrivateSlot kPageRefused("PageRefused");

std::string page_slot(const PrivateSlot& slot, int32_t page, int side = 0) {
    return keyed_slot(slot, std::to_string(page) + (side ? "h" : "w"));
}

// A renderer prints of a sheet's page setup what its page classes say a
// page prints (the page reader refuses the rest by name). Blank pages are
// the options'.
engine::PrintedOutput printed_by(const char* member, ClrHandle options) {
    const ClrObject* chosen = options ? peek_object(options) : nullptr;
    const bool blank =
        chosen && get_int(chosen, kept<api::Rendering::ImageOrPrintOptions::get_OutputBlankPageWhenNothingToPrint>) != 0;
    return {member, blank};
}

struct LaidOut {
    engine::PrintedPage page;
    std::string refused;  // why its picture is refused, empty for a white one
};

// Each page of the printed sheets, in order, with what its picture would
// have to draw; the page settings of every sheet are checked first.
std::vector<LaidOut> pages_of(ClrHandle source, bool whole_book, const engine::PrintedOutput& output) {
    std::vector<engine::SheetPages> sheets;
    if (whole_book) {
        auto* book = target<BookObject>(source);
        if (!book) throw PythonErrorPending{};
        sheets = engine::printed_sheets(*book->book, output);
    } else {
        auto* sheet = target<SheetObject>(source);
        if (!sheet) throw PythonErrorPending{};
        sheets.push_back(engine::sheet_pages(sheet->sheet, output));
    }
    std::vector<LaidOut> pages;
    for (const engine::SheetPages& printed : sheets) {
        const std::vector<engine::CellArea> areas = engine::page_areas(printed);
        for (int32_t i = 0; i < printed.count; ++i) {
            pages.push_back({printed.page, engine::picture_refusal(printed, areas.empty() ? nullptr : &areas[static_cast<size_t>(i)], output)});
        }
    }
    return pages;
}

void keep_text(ClrObject& render, const std::string& slot, const std::string& utf8) {
    std::u16string text = to_utf16(utf8);
    const PyStringArg arg{static_cast<int32_t>(text.size()), 2, text.data()};
    set_string(&render, slot.c_str(), &arg);
}

void keep_layout(ClrObject& render, const std::vector<LaidOut>& pages, ClrHandle options,
                 const char* count_property) {
    using Options = api::Rendering::ImageOrPrintOptions;
    ClrObject* chosen = options ? peek_object(options) : nullptr;
    set_int(&render, count_property, static_cast<int64_t>(pages.size()));
    set_int(&render, kImageType, chosen ? get_int(chosen, kept<Options::get_ImageType>) : 0);
    set_int(&render, kQuality, chosen ? get_int(chosen, kept<Options::get_Quality>) : 0);
    const int64_t dpi[2] = {chosen ? get_int(chosen, kept<Options::get_HorizontalResolution>) : 0,
                            chosen ? get_int(chosen, kept<Options::get_VerticalResolution>) : 0};
    for (size_t i = 0; i < pages.size(); ++i) {
        const int32_t page = static_cast<int32_t>(i);
        const double inches[2] = {pages[i].page.width_inches, pages[i].page.height_inches};
        if (!pages[i].refused.empty()) keep_text(render, keyed_slot(kPageRefused, std::to_string(page)), pages[i].refused);
        for (int side = 0; side < 2; ++side) {
            set_double(&render, page_slot(kPageInches, page, side).c_str(), inches[side]);
            set_int(&render, page_slot(side ? kPageHeight : kPageWidth, page).c_str(),
                    engine::picture_side(inches[side] * static_cast<double>(dpi[side] > 0 ? dpi[side] : kScreenDpi)));
        }
    }
    set_double(&render, kept<api::Rendering::SheetRender::get_PageScale>, 1.0);
}

// What a renderer or a preview takes of its options.
using Drawn = api::Rendering::ImageOrPrintOptions;
const std::vector<std::string> kLayoutHonoured{kept<Drawn::get_ImageType>, kept<Drawn::get_HorizontalResolution>,
                                               kept<Drawn::get_VerticalResolution>, kept<Drawn::get_Quality>,
                                               kept<Drawn::get_OutputBlankPageWhenNothingToPrint>};

// The generated constructor logs the call and makes the object; a null or
// foreign sheet or workbook then fails the construction, leaving no handle.
template <class Key, bool WholeBook>
ClrHandle make_render(const char* parameter, const char* count_property, ClrHandle source, ClrHandle options) {
    const engine::PrintedOutput output = printed_by(std::strrchr(Key::owner::name, '.') + 1, options);  // named without its namespace
    ClrHandle made = generated<Key>()(source, options);
    if (!made) return nullptr;
    bool ok = answer(false, [&] {
        if (!source)
            engine::fail(engine::exception_types::kArgumentNull,
                         std::string("Value cannot be null. (Parameter '") + parameter + "')");
        keep_layout(*peek_object(made), pages_of(source, WholeBook, output), options, count_property);
        return true;
    });
    if (ok) return made;
    free_handle(made);
    return nullptr;
}

ClrHandle sheet_render(ClrHandle sheet, ClrHandle options) {
    return make_render<api::Rendering::SheetRender::ctor_000, false>("worksheet", kept<api::Rendering::SheetRender::get_PageCount>, sheet, options);
}
ClrHandle book_render(ClrHandle book, ClrHandle options) {
    return make_render<api::Rendering::WorkbookRender::ctor_000, true>("workbook", kept<api::Rendering::WorkbookRender::get_PageCount>, book, options);
}
ClrHandle sheet_preview(ClrHandle sheet, ClrHandle options) {
    return make_render<api::Rendering::SheetPrintingPreview::ctor_000, false>("sheet", kept<api::Rendering::SheetPrintingPreview::get_EvaluatedPageCount>, sheet,
                              options);
}
ClrHandle book_preview(ClrHandle book, ClrHandle options) {
    return make_render<api::Rendering::WorkbookPrintingPreview::ctor_000, true>("workbook", kept<api::Rendering::WorkbookPrintingPreview::get_EvaluatedPageCount>, book,
                             options);
}

// The pages from first to last, white, in the format the options chose: a
// TIFF holds one picture per page, a PNG or JPEG one picture with the
// pages one below the other, as wide as the widest.
std::string pages_file(const ClrObject& render, int32_t image_type, int32_t first, int32_t last) {
    std::vector<engine::PictureSize> pages;
    int32_t widest = 0;
    int64_t all = 0;
    for (int32_t page = first; page <= last; ++page) {
        std::u16string refused;
        if (get_text(&render, keyed_slot(kPageRefused, std::to_string(page)).c_str(), refused) && !refused.empty())
            engine::fail(engine::exception_types::kNotSupported, text_of(refused));
        const engine::PictureSize size{static_cast<int32_t>(get_int(&render, page_slot(kPageWidth, page).c_str())),
                                       static_cast<int32_t>(get_int(&render, page_slot(kPageHeight, page).c_str()))};
        widest = std::max(widest, size.width);
        all += size.height;
        pages.push_back(size);
    }
    const int32_t tall = all > engine::kLargestSide ? engine::kLargestSide + 1 : static_cast<int32_t>(all);
    switch (image_type) {
        case 0:
        case kImagePng:
            return engine::white_png(widest, tall);
        case kImageJpeg:
            return engine::white_jpeg(widest, tall, static_cast<int32_t>(get_int(&render, kQuality)));
        case kImageTiff:
            return engine::white_tiff(pages);
        default:
            break;
    }
    engine::fail(engine::exception_types::kNotSupported, "The stand-in renders pages as PNG, JPEG or TIFF only.");
}

int32_t checked_page(const ClrObject& render, int32_t page) {
    if (page < 0 || page >= get_int(&render, kept<api::Rendering::SheetRender::get_PageCount>))
        engine::fail(engine::exception_types::kArgumentOutOfRange, "The page index is outside the rendered pages.");
    return page;
}

// page < 0: every page at once; tiff: whatever the options say.
std::string payload_of(const ClrObject& render, int32_t page, bool tiff) {
    int32_t type = tiff ? kImageTiff : static_cast<int32_t>(get_int(&render, kImageType));
    if (page >= 0) return pages_file(render, type, checked_page(render, page), page);
    int32_t count = static_cast<int32_t>(get_int(&render, kept<api::Rendering::SheetRender::get_PageCount>));
    if (count == 0) engine::fail(engine::exception_types::kInvalidOperation, "There is no page to render.");
    return pages_file(render, type, 0, count - 1);
}

// The payload goes to a path or through a stream; what refuses it, or the
// page, becomes its .NET exception. A null path or stream is refused
// before the page is looked at, as .NET checks its arguments first.
void to_file(const ClrObject& render, const PyStringArg* file, const char* parameter, int32_t page, bool tiff) {
    answer_void([&] {
        std::string path;
        if (!require_path(file, parameter, path)) throw PythonErrorPending{};
        write_file(file, parameter, payload_of(render, page, tiff));
    });
}
void to_stream(const ClrObject& render, const VariantArg* stream, int32_t page, bool tiff) {
    answer_void([&] {
        if (!stream_of(stream)) throw PythonErrorPending{};
        write_stream(stream, payload_of(render, page, tiff));
    });
}

void sheet_to_file(ClrObject* r, int32_t page, const PyStringArg* file) { to_file(*r, file, "fileName", page, false); }
void sheet_to_stream(ClrObject* r, int32_t page, const VariantArg* stream) { to_stream(*r, stream, page, false); }
void tiff_to_stream(ClrObject* r, const VariantArg* stream) { to_stream(*r, stream, -1, true); }
void tiff_to_file(ClrObject* r, const PyStringArg* file) { to_file(*r, file, "filename", -1, true); }
void book_to_stream(ClrObject* r, const VariantArg* stream) { to_stream(*r, stream, -1, false); }
void book_to_file(ClrObject* r, const PyStringArg* file) { to_file(*r, file, "filename", -1, false); }
void book_page_to_file(ClrObject* r, int32_t page, const PyStringArg* file) { to_file(*r, file, "fileName", page, false); }
void book_page_to_stream(ClrObject* r, int32_t page, const VariantArg* stream) { to_stream(*r, stream, page, false); }

// The page's paper as it was laid out, as the files show it.
ClrHandle page_size(ClrObject* render, int32_t page) {
    return answer<ClrHandle>(nullptr, [&] {
        checked_page(*render, page);
        ClrHandle array = new_typed_array(*generic_element(api::elements::Float32), 2);
        auto* data = static_cast<TypedArray*>(object_of(array))->data.get();
        data->items[0].real = static_cast<float>(get_double(render, page_slot(kPageInches, page, 0).c_str()));
        data->items[1].real = static_cast<float>(get_double(render, page_slot(kPageInches, page, 1).c_str()));
        return array;
    });
}

// ---- sheet sets ------------------------------------------------------------------------
// The indexes or names are read while the set is made, as .NET copies them:
// an item of the wrong kind fails the constructor, a null array is refused.
template <class Key>
ClrHandle make_sheet_set(const char* element, const char* parameter, const VariantArg* items) {
    ClrHandle made = generated<Key>()(items);
    if (!made) return nullptr;
    std::shared_ptr<ArrayData> read;
    bool ok = read_typed_array(items, element, read);
    if (ok && !read) {
        raise_exception(engine::exception_types::kArgumentNull,
                        (std::string("Value cannot be null. (Parameter '") + parameter + "')").c_str());
        ok = false;
    }
    if (ok) return made;
    free_handle(made);
    return nullptr;
}
ClrHandle sheet_set_of_indexes(const VariantArg* items) {
    return make_sheet_set<api::Rendering::SheetSet::ctor_000>(api::elements::Int32, "sheetIndexes", items);
}
ClrHandle sheet_set_of_names(const VariantArg* items) {
    return make_sheet_set<api::Rendering::SheetSet::ctor_001>(api::elements::String, "sheetNames", items);
}

// ---- bookmark entries --------------------------------------------------------------------
// The child list of an entry: a .NET array list given whole is shared, as
// .NET keeps the reference; a Python list or sequence is copied, its .NET
// objects kept by identity (no handle held), anything else by value.
struct Child {
    uint64_t id = 0;
    std::string type;
    Element value;  // when id is 0
};
struct SubEntries {
    std::shared_ptr<std::vector<Element>> shared;
    std::vector<Child> copied;
};

struct Bookmarks {
    std::mutex mutex;
    std::map<uint64_t, std::shared_ptr<const SubEntries>> by_entry;  // absent: a null list
};
Bookmarks& bookmarks() {
    static auto* b = new Bookmarks;  // entries may go from exit-time destructors
    return *b;
}
// An entry's children go with it.
void forget_sub_entries(uint64_t entry) {
    std::shared_ptr<const SubEntries> dropped;  // let go outside the lock
    std::lock_guard<std::mutex> lock(bookmarks().mutex);
    auto found = bookmarks().by_entry.find(entry);
    if (found == bookmarks().by_entry.end()) return;
    dropped = std::move(found->second);
    bookmarks().by_entry.erase(found);
}

bool read_child(ClrPyObject container, bool is_list, int32_t i, std::vector<Child>& out) {
    VariantArg record = {0, 0, nullptr};
    ClrPyObject item = nullptr;
    int32_t status = is_list ? olist().get_item(container, i, &record) : oseq().get_item(container, i, &record, &item);
    if (status != 0) return false;
    Child child;
    ClrObject* object = (record.kind == 1 || record.kind == 2) ? object_of(record.value) : nullptr;
    if (object) {
        child.id = object->id;
        child.type = object->type_name;
    } else {
        child.value = element_of(&record);
    }
    if (item) py_decref(item);
    out.push_back(std::move(child));
    return true;
}

std::shared_ptr<const SubEntries> read_sub_entries(const VariantArg* value) {
    auto entries = std::make_shared<SubEntries>();
    if (value->kind == 0) {
        auto* list = dynamic_cast<InteropCollection*>(object_of(value->value));
        if (!list || !(list->capabilities & kArrayList))
            engine::fail(engine::exception_types::kInvalidCast, "The object is not an ArrayList.");
        entries->shared = list->items;
        return entries;
    }
    if (value->kind != 2 && value->kind != 3)
        engine::fail(engine::exception_types::kNotSupported, "The stand-in keeps .NET array lists and Python lists only.");
    bool is_list = value->kind == 2;
    int32_t length = is_list ? ucol().list_length(value->value) : ucol().sequence_length(value->value);
    if (length < 0) throw PythonErrorPending{};
    for (int32_t i = 0; i < length; ++i)
        if (!read_child(value->value, is_list, i, entries->copied)) throw PythonErrorPending{};
    return entries;
}

void set_sub_entry(ClrObject* entry, const VariantArg* value) {
    answer_void([&] {
        std::shared_ptr<const SubEntries> entries = value->value ? read_sub_entries(value) : nullptr;
        if (entries)
            for (const Child& child : entries->copied) tie_identity(child.id, entry->id);
        std::shared_ptr<const SubEntries> old;  // released outside the lock
        std::lock_guard<std::mutex> lock(bookmarks().mutex);
        auto& slot = bookmarks().by_entry[entry->id];
        old = std::exchange(slot, entries);
    });
}

// Each read is a new array list over the children as they were kept: a
// child entry comes back as a new wrapper through the module's registry.
void get_sub_entry(ClrObject* entry, CollectionOutRecord* out) {
    *out = CollectionOutRecord{0, 0, {nullptr, 0}};
    std::shared_ptr<const SubEntries> entries;
    {
        std::lock_guard<std::mutex> lock(bookmarks().mutex);
        auto found = bookmarks().by_entry.find(entry->id);
        if (found != bookmarks().by_entry.end()) entries = found->second;
    }
    if (!entries) return;
    auto items = entries->shared;
    if (!items) {
        items = std::make_shared<std::vector<Element>>();
        for (const Child& child : entries->copied) {
            Element element;
            if (child.id == 0) {
                element = child.value;
            } else if (!wrapped_element(handle_to(child.id, child.type), element)) {
                return;
            }
            items->push_back(std::move(element));
        }
    }
    out->result.handle = new_handle(new InteropCollection("System.Collections.ArrayList",
                                                          kEnumerable | kCollection | kList | kArrayList, items));
}

// ---- fonts and watermarks ------------------------------------------------------------------
ClrHandle font(const PyStringArg* name, float size) {
    ClrHandle made = generated<api::Rendering::RenderingFont::ctor_000>()(name, size);
    if (!made) return nullptr;
    set_string(object_of(made), kept<api::Rendering::RenderingFont::get_Name>, name);
    set_double(object_of(made), kept<api::Rendering::RenderingFont::get_Size>, size);
    return made;
}

ClrHandle text_watermark(const PyStringArg* text, ClrHandle with_font) {
    ClrHandle made = generated<api::Rendering::RenderingWatermark::ctor_000>()(text, with_font);
    if (!made) return nullptr;
    set_string(object_of(made), kept<api::Rendering::RenderingWatermark::get_Text>, text);
    set_child(object_of(made), kept<api::Rendering::RenderingWatermark::get_Font>, with_font);
    return made;
}

ClrHandle image_watermark(const PyBytesArg* image) {
    ClrHandle made = generated<api::Rendering::RenderingWatermark::ctor_001>()(image);
    if (!made) return nullptr;
    set_bytes(object_of(made), kept<api::Rendering::RenderingWatermark::get_Image>, image);
    return made;
}

const std::vector<Behaviour> kEntries = {
    override<api::Rendering::SheetRender::ctor_000>(sheet_render),
    logged<api::Rendering::SheetRender::ToImage_000, sheet_to_file>(),
    logged<api::Rendering::SheetRender::ToImage_001, sheet_to_stream>(),
    logged<api::Rendering::SheetRender::ToTiff_000, tiff_to_stream>(),
    logged<api::Rendering::SheetRender::ToTiff_001, tiff_to_file>(),
    logged<api::Rendering::SheetRender::GetPageSizeInch_000, page_size>(),
    override<api::Rendering::WorkbookRender::ctor_000>(book_render),
    logged<api::Rendering::WorkbookRender::ToImage_000, book_to_stream>(),
    logged<api::Rendering::WorkbookRender::ToImage_001, book_to_file>(),
    logged<api::Rendering::WorkbookRender::ToImage_002, book_page_to_file>(),
    logged<api::Rendering::WorkbookRender::ToImage_003, book_page_to_stream>(),
    logged<api::Rendering::WorkbookRender::GetPageSizeInch_000, page_size>(),
    override<api::Rendering::SheetPrintingPreview::ctor_000>(sheet_preview),
    override<api::Rendering::WorkbookPrintingPreview::ctor_000>(book_preview),
    override<api::Rendering::SheetSet::ctor_000>(sheet_set_of_indexes),
    override<api::Rendering::SheetSet::ctor_001>(sheet_set_of_names),
    logged<api::Rendering::PdfBookmarkEntry::set_SubEntry, set_sub_entry>(),
    logged<api::Rendering::PdfBookmarkEntry::get_SubEntry, get_sub_entry>(),
    override<api::Rendering::RenderingFont::ctor_000>(font),
    override<api::Rendering::RenderingWatermark::ctor_000>(text_watermark),
    override<api::Rendering::RenderingWatermark::ctor_001>(image_watermark),
};

struct Registrar {
    Registrar() {
        declare_honoured<api::Rendering::SheetRender::ctor_000>(kLayoutHonoured);
        declare_honoured<api::Rendering::WorkbookRender::ctor_000>(kLayoutHonoured);
        declare_honoured<api::Rendering::SheetPrintingPreview::ctor_000>(kLayoutHonoured);
        declare_honoured<api::Rendering::WorkbookPrintingPreview::ctor_000>(kLayoutHonoured);
        register_behaviour(kEntries);
        add_release_hook(&forget_sub_entries);
    }
} g_registrar;

}  // namespace
