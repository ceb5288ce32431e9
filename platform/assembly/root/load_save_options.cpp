// The load and save options as the engine sees them, the options'
// constructors (which record the format each family stands for, as .NET
// does), and file-format detection with the conversions between the format
// vocabularies, which go by member name: the same name may have another
// value in each enumeration.
#include "load_save_options.h"

#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

#include "../adapter/engine_objects.h"
#include "../adapter/engine_streams.h"
#include "../../engine/format_detection.h"
#include "../../engine/letter_case.h"
#include "../core/logged.h"
#include "../core/private_slots.h"
#include "keys/zorvex_velto.h"

namespace standin {
namespace {

using TextLoad = api::AbstractTextLoadOptions;
using TxtLoad = api::TxtLoadOptions;
using TxtSave = api::TxtSaveOptions;

std::string text_property(const ClrObject* object, const char* property) {
    std::u16string units;
    return get_text(object, property, units) ? text_of(units) : std::string();
}

bool derives_from(const ClrObject* object, const char* type) { return is_assignable(object->type_name, type); }

// The separator a text-options object names: its separator string when one
// is set, else its separator character.
template <class Options>
std::string separator_of(const ClrObject* object) {
    std::string separator = text_property(object, kept<typename Options::get_SeparatorString>);
    if (!separator.empty()) return separator;
    const auto unit = static_cast<char16_t>(get_int(object, kept<typename Options::get_Separator>));
    return unit ? text_of(std::u16string(1, unit)) : std::string();
}

// ---- what the loads and saves honour ------------------------------------------------
// What a text load reads and what changes nothing in a text file (its
// passwords, formulas parsed on opening, shapes, fonts, memory, warnings, a
// formula kept as written): any other setting away from what a new object
// reads makes the load refuse, naming it (options_taken.h).
using Load = api::LoadOptions;
const std::vector<std::string>& loads_honour() {
    static const std::vector<std::string> honoured = {
    kept<Load::get_LoadFormat>, kept<TextLoad::get_Encoding>, kept<TextLoad::get_ConvertNumericData>,
    kept<TextLoad::get_ConvertDateTimeData>, kept<TxtLoad::get_Separator>, kept<TxtLoad::get_SeparatorString>,
    kept<TxtLoad::get_HasFormula>,
    // nothing of these is in a text file, or they steer no text load
    kept<Load::get_Password>, kept<Load::get_ParsingFormulaOnOpen>, kept<Load::get_ParsingPivotCachedRecords>,
    kept<Load::get_IgnoreNotPrinted>, kept<Load::get_CheckDataValid>, kept<Load::get_CheckExcelRestriction>,
    kept<Load::get_KeepUnparsedData>, kept<Load::get_MemorySetting>, kept<Load::get_WarningCallback>,
    kept<Load::get_AutoFitterOptions>, kept<Load::get_FontConfigs>, kept<Load::get_IgnoreUselessShapes>,
    kept<Load::get_PreservePaddingSpacesInFormula>,
    // its settings are not read: the default style of a loaded text is the workbook's own
    kept<Load::get_DefaultStyleSettings>};
    return honoured;
}

// What a text save writes and what changes nothing in its file; a PDF's
// producer is written into the document's information, and a save of pages
// prints blank pages where asked.
using Save = api::SaveOptions;
const std::vector<std::string>& saves_honour() {
    static const std::vector<std::string> honoured = {
    kept<Save::get_SaveFormat>, kept<Save::get_CreateDirectory>, kept<TxtSave::get_Separator>,
    kept<TxtSave::get_SeparatorString>, kept<TxtSave::get_Encoding>, kept<TxtSave::get_AlwaysQuoted>,
    kept<TxtSave::get_QuoteType>, kept<TxtSave::get_TrimLeadingBlankRowAndColumn>,
    kept<TxtSave::get_TrimTailingBlankVevad>, kept<TxtSave::get_KeepSeparatorsForBlankRow>,
    kept<TxtSave::get_ExportAllSheets>, kept<TxtSave::get_ExportArea>, kept<api::PdfSaveOptions::get_Producer>,
    // whether a sheet with nothing on it prints a page (saved_pages.cpp)
    kept<api::PaginatedSaveOptions::get_OutputBlankPageWhenNothingToPrint>,
    // nothing of these is in a text file or a page that holds no cell
    kept<Save::get_CachedFileFolder>, kept<Save::get_ValidateMergedAreas>, kept<Save::get_MergeAreas>,
    kept<Save::get_SortNames>, kept<Save::get_SortExternalNames>, kept<Save::get_RefreshChartCache>,
    kept<Save::get_WarningCallback>, kept<Save::get_UpdateSmartArt>, kept<Save::get_EncryptDocumentProperties>};
    return honoured;
}

// Where a TxtSaveOptions keeps the export area a script gave it.
constexpr PrivateSlot kAreaGiven("ExportArea.Given");
constexpr PrivateSlot kAreaParts[] = {PrivateSlot("ExportArea.StartRow"), PrivateSlot("ExportArea.StartColumn"), PrivateSlot("ExportArea.EndRow"),
                               PrivateSlot("ExportArea.EndColumn")};

std::optional<engine::CellArea> export_area(const ClrObject* object) {
    if (!get_int(object, kAreaGiven)) return std::nullopt;
    int32_t parts[4];
    for (size_t i = 0; i < 4; ++i) parts[i] = static_cast<int32_t>(get_int(object, kAreaParts[i]));
    return engine::CellArea::create(parts[0], parts[1], parts[2], parts[3]);
}

}  // namespace

const std::vector<std::string>& load_honoured() { return loads_honour(); }
const std::vector<std::string>& save_honoured() { return saves_honour(); }

engine::TextLoadOptions text_load_options(ClrHandle options) {
    engine::TextLoadOptions out;
    const ClrObject* object = options ? peek_object(options) : nullptr;  // read, not kept
    if (!object) return out;
    out.format = static_cast<int32_t>(get_int(object, kept<api::LoadOptions::get_LoadFormat>));
    if (derives_from(object, TextLoad::name)) {
        out.encoding = text_property(object, kept<TextLoad::get_Encoding>);
        out.convert_values = get_int(object, kept<TextLoad::get_ConvertNumericData>) != 0;
        out.convert_dates = get_int(object, kept<TextLoad::get_ConvertDateTimeData>) != 0;
    }
    if (derives_from(object, TxtLoad::name)) {
        out.separator = separator_of<TxtLoad>(object);
        out.formulas = get_int(object, kept<TxtLoad::get_HasFormula>) != 0;
    }
    return out;
}

engine::TextSaveOptions text_save_options(ClrHandle options) {
    engine::TextSaveOptions out;
    const ClrObject* object = options ? peek_object(options) : nullptr;  // read, not kept
    if (!object) return out;
    out.format = static_cast<int32_t>(get_int(object, kept<api::SaveOptions::get_SaveFormat>));
    out.create_directory = get_int(object, kept<api::SaveOptions::get_CreateDirectory>) != 0;
    if (derives_from(object, api::PdfSaveOptions::name))
        out.producer = text_property(object, kept<api::PdfSaveOptions::get_Producer>);
    if (derives_from(object, TxtSave::name)) {
        out.separator = separator_of<TxtSave>(object);
        out.encoding = text_property(object, kept<TxtSave::get_Encoding>);
        out.quoting = get_int(object, kept<TxtSave::get_AlwaysQuoted>) ? engine::quoting::kAlways
                                                                     : static_cast<int32_t>(get_int(object, kept<TxtSave::get_QuoteType>));
        out.layout.area = export_area(object);
        out.layout.trim_leading = get_int(object, kept<TxtSave::get_TrimLeadingBlankRowAndColumn>) != 0;
        out.layout.trim_tailing = get_int(object, kept<TxtSave::get_TrimTailingBlankVevad>) != 0;
        out.layout.blank_row_separators = get_int(object, kept<TxtSave::get_KeepSeparatorsForBlankRow>) != 0;
        out.all_sheets = get_int(object, kept<TxtSave::get_ExportAllSheets>) != 0;
    }
    return out;
}

namespace {

// ---- the options' constructors ------------------------------------------------------
struct OptionsType {
    const char* name;
    const char* format_property;  // LoadFormat or SaveFormat (the filter's parts for LoadFilter)
    int32_t format;               // what the constructor without an argument stands for
};

constexpr OptionsType kOptionsTypes[] = {
    {api::LoadOptions::name, kept<api::LoadOptions::get_LoadFormat>, 0},
    {api::LoadFilter::name, kept<api::LoadFilter::get_LoadDataFilterOptions>, 2147483647},  // ALL
    {api::TxtLoadOptions::name, kept<api::LoadOptions::get_LoadFormat>, 1},
    {api::HtmlLoadOptions::name, kept<api::LoadOptions::get_LoadFormat>, 12},
    {api::EbookLoadOptions::name, kept<api::LoadOptions::get_LoadFormat>, 52},
    {api::XmlLoadOptions::name, kept<api::LoadOptions::get_LoadFormat>, 51},
    {api::JsonLoadOptions::name, kept<api::LoadOptions::get_LoadFormat>, 513},
    {api::OdsLoadOptions::name, kept<api::LoadOptions::get_LoadFormat>, 14},
    {api::HtmlSaveOptions::name, kept<api::SaveOptions::get_SaveFormat>, 12},
    {api::TxtSaveOptions::name, kept<api::SaveOptions::get_SaveFormat>, 1},
    {api::XlsSaveOptions::name, kept<api::SaveOptions::get_SaveFormat>, 5},
    {api::XlsbSaveOptions::name, kept<api::SaveOptions::get_SaveFormat>, 16},
    {api::OoxmlSaveOptions::name, kept<api::SaveOptions::get_SaveFormat>, 6},
    {api::OdsSaveOptions::name, kept<api::SaveOptions::get_SaveFormat>, 14},
    {api::SpreadsheetML2003SaveOptions::name, kept<api::SaveOptions::get_SaveFormat>, 15},
    {api::JsonSaveOptions::name, kept<api::SaveOptions::get_SaveFormat>, 513},
    {api::MarkdownSaveOptions::name, kept<api::SaveOptions::get_SaveFormat>, 57},
    {api::XmlSaveOptions::name, kept<api::SaveOptions::get_SaveFormat>, 51},
    {api::DifSaveOptions::name, kept<api::SaveOptions::get_SaveFormat>, 30},
    {api::PdfSaveOptions::name, kept<api::SaveOptions::get_SaveFormat>, 13},
    {api::ImageSaveOptions::name, kept<api::SaveOptions::get_SaveFormat>, 21},  // TIFF
};
// The delegate classes of the rows above, in their order.
using OptionsClasses = std::tuple<api::LoadOptions, api::LoadFilter, api::TxtLoadOptions, api::HtmlLoadOptions, api::EbookLoadOptions, api::XmlLoadOptions, api::JsonLoadOptions, api::OdsLoadOptions, api::HtmlSaveOptions, api::TxtSaveOptions, api::XlsSaveOptions, api::XlsbSaveOptions, api::OoxmlSaveOptions, api::OdsSaveOptions, api::SpreadsheetML2003SaveOptions, api::JsonSaveOptions, api::MarkdownSaveOptions, api::XmlSaveOptions, api::DifSaveOptions, api::PdfSaveOptions, api::ImageSaveOptions>;
constexpr size_t kOptionsCount = sizeof kOptionsTypes / sizeof kOptionsTypes[0];

// Settings whose default is not zero: enumerations with no zero member
// (read back before they are set, a zero would be no member at all), and
// the text qualifier and blank-row separators the engine always uses.
struct Default {
    const char* type;
    const char* property;
    int32_t value;
};
constexpr Default kDefaults[] = {
    {api::TxtLoadOptions::name, kept<api::TxtLoadOptions::get_HasTextQualifier>, 1},
    {api::TxtLoadOptions::name, kept<api::TxtLoadOptions::get_TextQualifier>, u'"'},
    // The engine writes a blank row's separators unless told otherwise.
    {api::TxtSaveOptions::name, kept<api::TxtSaveOptions::get_KeepSeparatorsForBlankRow>, 1},
    {api::HtmlSaveOptions::name, kept<api::HtmlSaveOptions::get_ExportDataOptions>, 255},  // ALL
    {api::XlsbSaveOptions::name, kept<api::XlsbSaveOptions::get_CompressionType>, 6},      // LEVEL6
    {api::OoxmlSaveOptions::name, kept<api::OoxmlSaveOptions::get_CompressionType>, 6},
};

// A new options object of the family, with .NET's defaults where the
// engine's loads and saves read them.
ClrHandle new_options(const OptionsType& type, int32_t format) {
    ClrHandle handle = construct_owned(type.name);
    const ClrObject* object = peek_object(handle);
    set_int(object, type.format_property, format);
    if (derives_from(object, TextLoad::name)) {
        set_int(object, kept<TextLoad::get_ConvertNumericData>, 1);
        set_int(object, kept<TextLoad::get_ConvertDateTimeData>, 1);
    }
    for (const Default& d : kDefaults)
        if (!std::strcmp(d.type, type.name)) set_int(object, d.property, d.value);
    const char16_t separator = format == engine::formats::kTsv ? u'\t' : u',';
    if (derives_from(object, TxtLoad::name)) set_int(object, kept<TxtLoad::get_Separator>, separator);
    else if (derives_from(object, TxtSave::name)) set_int(object, kept<TxtSave::get_Separator>, separator);
    return handle;
}

template <size_t I>
using Options = std::tuple_element_t<I, OptionsClasses>;

template <size_t I>
ClrHandle options_ctor_000() {
    const OptionsType& type = kOptionsTypes[I];
    return new_options(type, type.format);
}

template <size_t I>
ClrHandle options_ctor_001(int32_t format) {
    return new_options(kOptionsTypes[I], format);
}

// The export area of a text save: kept as its four indexes, handed out as
// a new CellArea each time (a blank one until a script set it).
void set_export_area(ClrObject* object, const VariantArg* value) {
    std::optional<engine::CellArea> area = area_of(value);
    if (!area) return;
    const int32_t parts[] = {area->start_row, area->start_column, area->end_row, area->end_column};
    for (size_t i = 0; i < 4; ++i) set_int(object, kAreaParts[i], parts[i]);
    set_int(object, kAreaGiven, 1);
}

ClrHandle get_export_area(ClrObject* object) {
    return new_handle(new CellAreaObject(export_area(object).value_or(engine::CellArea{})));
}

// The resource record a stream provider is handed: its loading type and
// default path come from the constructor.
using Provider = api::StreamProviderOptions;

ClrHandle resource_options(int32_t loading_type, const PyStringArg* default_path) {
    ClrHandle handle = construct_owned(Provider::name);
    set_int(peek_object(handle), kept<Provider::get_ResourceLoadingType>, loading_type);
    set_string(peek_object(handle), kept<Provider::get_DefaultPath>, default_path);
    return handle;
}

// ---- format detection -------------------------------------------------------------------
constexpr const char* kLoadFormat = api::LoadFormat::name;
constexpr const char* kSaveFormat = api::SaveFormat::name;
constexpr const char* kFileFormatType = api::FileFormatType::name;
constexpr int32_t kUnknown = 255;

// The value of the same-named member of another enumeration, else UNKNOWN.
int32_t by_name(const char* from, int32_t value, const char* to) {
    const char* name = enum_name(from, value);
    int32_t out = kUnknown;
    if (name) enum_value(to, name, out);
    return out;
}

ClrHandle format_info(int32_t format) {
    ClrHandle handle = construct_owned(api::FileFormatInfo::name);
    const ClrObject* info = peek_object(handle);
    set_int(info, kept<api::FileFormatInfo::get_FileFormatType>, format < 0 ? kUnknown : format);
    set_int(info, kept<api::FileFormatInfo::get_LoadFormat>, format < 0 ? kUnknown : format);
    return handle;
}

// The stand-in's files carry no password, so a password changes nothing.
ClrHandle detect_in_stream(const VariantArg* stream) {
    ClrPyObject source = stream_of(stream);
    const PyRawioCallbacks* io = source ? PythonStream::callbacks() : nullptr;
    if (!io) return nullptr;
    // Detection only looks: the stream is left where it was, for the load.
    return answer<ClrHandle>(nullptr, [&] {
        PythonStream input(*io, source);
        const int64_t start = input.tell();
        const int32_t format = engine::detect_format(input);
        input.seek(start, engine::SeekOrigin::Begin);
        return format_info(format);
    });
}

ClrHandle detect_in_file(const PyStringArg* path) {
    std::string file;
    if (!require_path(path, "filePath", file)) return nullptr;
    return answer<ClrHandle>(nullptr, [&] { return format_info(engine::detect_file_format(file)); });
}

ClrHandle detect_001(const VariantArg* stream, const PyStringArg*) { return detect_in_stream(stream); }
ClrHandle detect_with_password(const PyStringArg* path, const PyStringArg*) { return detect_in_file(path); }
bool verify_password(const VariantArg* stream, const PyStringArg*) {
    stream_of(stream);
    return false;
}

int32_t file_format_to_save_format(int32_t format) {
    return by_name(kFileFormatType, format, kSaveFormat);
}
int32_t load_format_to_save_format(int32_t format) {
    return by_name(kLoadFormat, format, kSaveFormat);
}
int32_t save_format_to_load_format(int32_t format) {
    return by_name(kSaveFormat, format, kLoadFormat);
}

// "csv", ".CSV" -> "csv"
bool extension_text(const PyStringArg* value, std::string& out) {
    if (!require_text(value, "extension", out)) return false;
    if (!out.empty() && out[0] == '.') out.erase(0, 1);
    out = engine::lower_ascii(out);
    return true;
}

// The engine's table, which saves and loads by a file name read too.
int32_t extension_to_save_format(const PyStringArg* extension) {
    std::string ext;
    if (!extension_text(extension, ext)) return 0;
    const int32_t format = engine::save_format_of_extension(ext);
    return format < 0 ? kUnknown : format;
}

bool is_template_format(const PyStringArg* extension) {
    std::string ext;
    if (!extension_text(extension, ext)) return false;
    return ext == "xltx" || ext == "xltm" || ext == "xlt" || ext == "ots";
}

// ".csv" for CSV: the engine's table read backwards, through the SaveFormat
// of the same name, else the name itself; formats without a file of their
// own raise.
ClrPyObject extension_of(const char* enum_type, int32_t value) {
    const char* name = enum_name(enum_type, value);
    if (!name || !std::strcmp(name, "AUTO") || !std::strcmp(name, "UNKNOWN") || !std::strcmp(name, "IMAGE")) {
        const std::string message = std::string("The format ") + (name ? name : std::to_string(value).c_str()) +
                                    " has no file extension";
        raise_exception(engine::exception_types::kArgument, message.c_str());
        return nullptr;
    }
    int32_t save_format = -1;
    std::string extension = enum_value(kSaveFormat, name, save_format) ? engine::extension_of_save_format(save_format) : "";
    return py_text(extension.empty() ? "." + engine::lower_ascii(name) : extension);
}

ClrPyObject load_format_to_extension(int32_t format) {
    return extension_of(kLoadFormat, format);
}
ClrPyObject save_format_to_extension(int32_t format) {
    return extension_of(kSaveFormat, format);
}

// Whether a class has the constructor that takes the format (JsonLoadOptions has not).
template <class T, class = void>
struct TakesFormat : std::false_type {};
template <class T>
struct TakesFormat<T, std::void_t<typename T::ctor_001>> : std::true_type {};

template <size_t I>
void add_options_ctors(std::vector<Behaviour>& entries) {
    entries.push_back(logged<typename Options<I>::ctor_000, options_ctor_000<I>>());
    if constexpr (TakesFormat<Options<I>>::value)
        entries.push_back(logged<typename Options<I>::ctor_001, options_ctor_001<I>>());
}

template <size_t... I>
void add_options_ctors(std::vector<Behaviour>& entries, std::index_sequence<I...>) {
    static_assert(sizeof...(I) == std::tuple_size_v<OptionsClasses>, "a row without its class");
    (add_options_ctors<I>(entries), ...);
}

const std::vector<Behaviour> kEntries = {
    logged<api::FileFormatUtil::DetectFileFormat_000, detect_in_stream>(),
    logged<api::FileFormatUtil::DetectFileFormat_001, detect_001>(),
    logged<api::FileFormatUtil::DetectFileFormat_002, detect_in_file>(),
    logged<api::FileFormatUtil::DetectFileFormat_003, detect_with_password>(),
    logged<api::FileFormatUtil::VerifyPassword_000, verify_password>(),
    logged<api::FileFormatUtil::FileFormatToSaveFormat_000, file_format_to_save_format>(),
    logged<api::FileFormatUtil::ExtensionToSaveFormat_000, extension_to_save_format>(),
    logged<api::FileFormatUtil::IsTemplateFormat_000, is_template_format>(),
    logged<api::FileFormatUtil::LoadFormatToExtension_000, load_format_to_extension>(),
    logged<api::FileFormatUtil::LoadFormatToSaveFormat_000, load_format_to_save_format>(),
    logged<api::FileFormatUtil::SaveFormatToExtension_000, save_format_to_extension>(),
    logged<api::FileFormatUtil::SaveFormatToLoadFormat_000, save_format_to_load_format>(),
    logged<api::StreamProviderOptions::ctor_000, resource_options>(),
    logged<api::TxtSaveOptions::set_ExportArea, set_export_area>(),
    logged<api::TxtSaveOptions::get_ExportArea, get_export_area>(),
};

// What a new options object reads is what its constructor set: the format
// of its family and the defaults above, which the options a behaviour takes
// are held to (options_taken.h).
void constructed_initials() {
    for (const OptionsType& type : kOptionsTypes) register_constructed(type.name, type.format_property, type.format);
    for (const Default& d : kDefaults) register_constructed(d.type, d.property, d.value);
    register_constructed(TextLoad::name, kept<TextLoad::get_ConvertNumericData>, 1);
    register_constructed(TextLoad::name, kept<TextLoad::get_ConvertDateTimeData>, 1);
    register_constructed(TxtLoad::name, kept<TxtLoad::get_Separator>, u',');
    register_constructed(TxtSave::name, kept<TxtSave::get_Separator>, u',');
}

struct Registrar {
    Registrar() {
        constructed_initials();
        std::vector<Behaviour> entries(kEntries);
        add_options_ctors(entries, std::make_index_sequence<kOptionsCount>());
        register_behaviour(entries);
    }
} g_registrar;

}  // namespace
}  // namespace standin
