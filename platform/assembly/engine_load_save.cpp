// The load and save options as the engine sees them, the options'
// constructors (which record the format each family stands for, as .NET
// does), and file-format detection with the conversions between the format
// vocabularies, which go by member name: the same name may have another
// value in each enumeration.
#include "engine_load_save.h"

#include <cstring>
#include <utility>

#include "engine_objects.h"
#include "engine_streams.h"

namespace standin {
namespace {

constexpr const char* kNs = "Zorvex.Velto.";

std::string utf8(const std::u16string& units) {
    PyStringArg arg{static_cast<int32_t>(units.size()), 2, units.data()};
    return text_of(&arg).value_or("");
}

std::string text_property(const ClrObject* object, const char* property) {
    std::u16string units;
    return get_text(object, property, units) ? utf8(units) : std::string();
}

bool derives_from(const ClrObject* object, const char* type) {
    return is_assignable(object->type_name, std::string(kNs) + type);
}

// The separator a text-options object names: its separator string when one
// is set, else its separator character.
std::string separator_of(const ClrObject* object) {
    std::string separator = text_property(object, "SeparatorString");
    if (!separator.empty()) return separator;
    const auto unit = static_cast<char16_t>(get_int(object, "Separator"));
    return unit ? utf8(std::u16string(1, unit)) : std::string();
}

}  // namespace

engine::TextLoadOptions text_load_options(ClrHandle options) {
    engine::TextLoadOptions out;
    const ClrObject* object = options ? peek_object(options) : nullptr;  // read, not kept
    if (!object) return out;
    out.format = static_cast<int32_t>(get_int(object, "LoadFormat"));
    if (derives_from(object, "AbstractTextLoadOptions")) {
        out.encoding = text_property(object, "Encoding");
        out.convert_values = get_int(object, "ConvertNumericData") != 0;
    }
    if (derives_from(object, "TxtLoadOptions")) out.separator = separator_of(object);
    return out;
}

engine::TextSaveOptions text_save_options(ClrHandle options) {
    engine::TextSaveOptions out;
    const ClrObject* object = options ? peek_object(options) : nullptr;  // read, not kept
    if (!object) return out;
    out.format = static_cast<int32_t>(get_int(object, "SaveFormat"));
    if (derives_from(object, "TxtSaveOptions")) {
        out.separator = separator_of(object);
        out.encoding = text_property(object, "Encoding");
        out.quoting = get_int(object, "AlwaysQuoted") ? engine::quoting::kAlways
                                                      : static_cast<int32_t>(get_int(object, "QuoteType"));
    }
    return out;
}

namespace {

// ---- the options' constructors ------------------------------------------------------
struct OptionsType {
    const char* delegate;
    const char* name;
    const char* format_property;  // LoadFormat or SaveFormat (the filter's parts for LoadFilter)
    int32_t format;               // what the constructor without an argument stands for
};

constexpr OptionsType kOptionsTypes[] = {
    {"WrpCs_LoadOpti_35662940", "LoadOptions", "LoadFormat", 0},
    {"WrpCs_LoadFilt_2D8DA46D", "LoadFilter", "LoadDataFilterOptions", 2147483647},  // ALL
    {"WrpCs_TxtLoadO_35D9FD58", "TxtLoadOptions", "LoadFormat", 1},
    {"WrpCs_HtmlLoad_C0D92FEA", "HtmlLoadOptions", "LoadFormat", 12},
    {"WrpCs_EbookLoa_29EA77FE", "EbookLoadOptions", "LoadFormat", 52},
    {"WrpCs_XmlLoadO_6C145DB6", "XmlLoadOptions", "LoadFormat", 51},
    {"WrpCs_JsonLoad_E53FD264", "JsonLoadOptions", "LoadFormat", 513},
    {"WrpCs_OdsLoadO_152CF27F", "OdsLoadOptions", "LoadFormat", 14},
    {"WrpCs_HtmlSave_374772D1", "HtmlSaveOptions", "SaveFormat", 12},
    {"WrpCs_TxtSaveO_12EDF604", "TxtSaveOptions", "SaveFormat", 1},
    {"WrpCs_XlsSaveO_8D81EFD2", "XlsSaveOptions", "SaveFormat", 5},
    {"WrpCs_XlsbSave_2FB7FFE8", "XlsbSaveOptions", "SaveFormat", 16},
    {"WrpCs_OoxmlSav_C301C0F6", "OoxmlSaveOptions", "SaveFormat", 6},
    {"WrpCs_OdsSaveO_720D4859", "OdsSaveOptions", "SaveFormat", 14},
    {"WrpCs_Spreadsh_2CC6438B", "SpreadsheetML2003SaveOptions", "SaveFormat", 15},
    {"WrpCs_JsonSave_C2A73BF6", "JsonSaveOptions", "SaveFormat", 513},
    {"WrpCs_Markdown_65A96E07", "MarkdownSaveOptions", "SaveFormat", 57},
    {"WrpCs_XmlSaveO_BB28EC42", "XmlSaveOptions", "SaveFormat", 51},
    {"WrpCs_DifSaveO_B911020A", "DifSaveOptions", "SaveFormat", 30},
};
constexpr size_t kOptionsCount = sizeof kOptionsTypes / sizeof kOptionsTypes[0];

// Enumeration properties whose .NET default is no zero member: read back
// before they are set, a zero would be no member at all.
struct Default {
    const char* type;
    const char* property;
    int32_t value;
};
constexpr Default kDefaults[] = {
    {"HtmlSaveOptions", "ExportDataOptions", 255},  // ALL
    {"XlsbSaveOptions", "CompressionType", 6},      // LEVEL6
    {"OoxmlSaveOptions", "CompressionType", 6},
};

std::string delegate_of(const OptionsType& type) { return std::string("WrpNs_Zorvex.WrpNs_Velto.") + type.delegate; }

// A new options object of the family, with .NET's defaults where the
// engine's loads and saves read them.
ClrHandle new_options(const OptionsType& type, int32_t format) {
    ClrHandle handle = construct_owned(std::string(kNs) + type.name);
    const ClrObject* object = peek_object(handle);
    set_int(object, type.format_property, format);
    if (derives_from(object, "AbstractTextLoadOptions")) {
        set_int(object, "ConvertNumericData", 1);
        set_int(object, "ConvertDateTimeData", 1);
    }
    for (const Default& d : kDefaults)
        if (!std::strcmp(d.type, type.name)) set_int(object, d.property, d.value);
    if (derives_from(object, "TxtLoadOptions") || derives_from(object, "TxtSaveOptions"))
        set_int(object, "Separator", format == engine::formats::kTsv ? u'\t' : u',');
    return handle;
}

template <size_t I>
ClrHandle options_ctor_000() {
    const OptionsType& type = kOptionsTypes[I];
    const std::string member = std::string("ctor_000_") + type.name;
    if (call_watched() && enter(delegate_of(type).c_str(), member.c_str())) return nullptr;
    return new_options(type, type.format);
}

template <size_t I>
ClrHandle options_ctor_001(int32_t format) {
    const OptionsType& type = kOptionsTypes[I];
    const std::string member = std::string("ctor_001_") + type.name;
    if (call_watched() && enter(delegate_of(type).c_str(), member.c_str(), {show_int(format)})) return nullptr;
    return new_options(type, format);
}

// The resource record a stream provider is handed: its loading type and
// default path come from the constructor.
constexpr const char* kStreamProviderOptions = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_StreamPr_DEE6508B";

ClrHandle resource_options(int32_t loading_type, const PyStringArg* default_path) {
    if (call_watched() && enter(kStreamProviderOptions, "ctor_000_StreamProviderOptions",
                                {show_int(loading_type), show(default_path)}))
        return nullptr;
    ClrHandle handle = construct_owned("Zorvex.Velto.StreamProviderOptions");
    set_int(peek_object(handle), "ResourceLoadingType", loading_type);
    set_string(peek_object(handle), "DefaultPath", default_path);
    return handle;
}

// ---- format detection -------------------------------------------------------------------
constexpr const char* kFileFormatUtil = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_FileForm_6A88ECB2";
constexpr const char* kLoadFormat = "Zorvex.Velto.LoadFormat";
constexpr const char* kSaveFormat = "Zorvex.Velto.SaveFormat";
constexpr const char* kFileFormatType = "Zorvex.Velto.FileFormatType";
constexpr int32_t kUnknown = 255;

// The value of the same-named member of another enumeration, else UNKNOWN.
int32_t by_name(const char* from, int32_t value, const char* to) {
    const char* name = enum_name(from, value);
    int32_t out = kUnknown;
    if (name) enum_value(to, name, out);
    return out;
}

ClrHandle format_info(const std::string& bytes) {
    const int32_t format = engine::detect_text_format(bytes);
    ClrHandle handle = construct_owned("Zorvex.Velto.FileFormatInfo");
    const ClrObject* info = peek_object(handle);
    set_int(info, "FileFormatType", format < 0 ? kUnknown : format);
    set_int(info, "LoadFormat", format < 0 ? kUnknown : format);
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
        const std::string bytes = engine::read_to_end(input);
        input.seek(start, engine::SeekOrigin::Begin);
        return format_info(bytes);
    });
}

ClrHandle detect_in_file(const PyStringArg* path) {
    std::string file;
    if (!require_path(path, "filePath", file)) return nullptr;
    return answer<ClrHandle>(nullptr, [&] { return format_info(engine::read_text_file(file)); });
}

ClrHandle detect_000(const VariantArg* stream) {
    if (call_watched() && enter(kFileFormatUtil, "call_000_DetectFileFormat", {show(stream)})) return nullptr;
    return detect_in_stream(stream);
}
ClrHandle detect_001(const VariantArg* stream, const PyStringArg* password) {
    if (call_watched() && enter(kFileFormatUtil, "call_001_DetectFileFormat", {show(stream), show_secret(password)}))
        return nullptr;
    return detect_in_stream(stream);
}
ClrHandle detect_002(const PyStringArg* path) {
    if (call_watched() && enter(kFileFormatUtil, "call_002_DetectFileFormat", {show(path)})) return nullptr;
    return detect_in_file(path);
}
ClrHandle detect_003(const PyStringArg* path, const PyStringArg* password) {
    if (call_watched() && enter(kFileFormatUtil, "call_003_DetectFileFormat", {show(path), show_secret(password)}))
        return nullptr;
    return detect_in_file(path);
}
bool verify_password(const VariantArg* stream, const PyStringArg* password) {
    if (call_watched() && enter(kFileFormatUtil, "call_000_VerifyPassword", {show(stream), show_secret(password)}))
        return false;
    stream_of(stream);
    return false;
}

int32_t file_format_to_save_format(int32_t format) {
    if (call_watched() && enter(kFileFormatUtil, "call_000_FileFormatToSaveFormat", {show_int(format)})) return 0;
    return by_name(kFileFormatType, format, kSaveFormat);
}
int32_t load_format_to_save_format(int32_t format) {
    if (call_watched() && enter(kFileFormatUtil, "call_000_LoadFormatToSaveFormat", {show_int(format)})) return 0;
    return by_name(kLoadFormat, format, kSaveFormat);
}
int32_t save_format_to_load_format(int32_t format) {
    if (call_watched() && enter(kFileFormatUtil, "call_000_SaveFormatToLoadFormat", {show_int(format)})) return 0;
    return by_name(kSaveFormat, format, kLoadFormat);
}

// Extensions whose format name is not the extension itself.
struct Extension {
    const char* extension;
    const char* format;
};
constexpr Extension kExtensions[] = {
    {"xls", "EXCEL_97_TO_2003"}, {"txt", "TSV"}, {"tab", "TSV"},  {"htm", "HTML"},  {"mht", "M_HTML"},
    {"mhtml", "M_HTML"},         {"md", "MARKDOWN"}, {"jpeg", "JPG"}, {"tif", "TIFF"}, {"sql", "SQL_SCRIPT"},
    {"xhtml", "X_HTML"},
};

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return text;
}

// "csv", ".CSV" -> "csv"
bool extension_text(const PyStringArg* value, std::string& out) {
    if (!require_text(value, "extension", out)) return false;
    if (!out.empty() && out[0] == '.') out.erase(0, 1);
    out = lower(out);
    return true;
}

int32_t extension_to_save_format(const PyStringArg* extension) {
    if (call_watched() && enter(kFileFormatUtil, "call_000_ExtensionToSaveFormat", {show(extension)})) return 0;
    std::string ext;
    if (!extension_text(extension, ext)) return 0;
    std::string name = ext;
    for (const Extension& e : kExtensions)
        if (ext == e.extension) name = e.format;
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    int32_t out = kUnknown;
    enum_value(kSaveFormat, name, out);
    return out;
}

bool is_template_format(const PyStringArg* extension) {
    if (call_watched() && enter(kFileFormatUtil, "call_000_IsTemplateFormat", {show(extension)})) return false;
    std::string ext;
    if (!extension_text(extension, ext)) return false;
    return ext == "xltx" || ext == "xltm" || ext == "xlt" || ext == "ots";
}

// ".csv" for CSV, the table above read backwards where the name is not the
// extension; formats without a file of their own raise.
ClrPyObject extension_of(const char* enum_type, int32_t value) {
    const char* name = enum_name(enum_type, value);
    if (!name || !std::strcmp(name, "AUTO") || !std::strcmp(name, "UNKNOWN") || !std::strcmp(name, "IMAGE")) {
        const std::string message = std::string("The format ") + (name ? name : std::to_string(value).c_str()) +
                                    " has no file extension";
        raise_exception("System.ArgumentException", message.c_str());
        return nullptr;
    }
    std::string extension = lower(name);
    for (const Extension& e : kExtensions)
        if (!std::strcmp(name, e.format)) {
            extension = e.extension;
            break;
        }
    if (!std::strcmp(name, "TSV")) extension = "tsv";
    return py_text("." + extension);
}

ClrPyObject load_format_to_extension(int32_t format) {
    if (call_watched() && enter(kFileFormatUtil, "call_000_LoadFormatToExtension", {show_int(format)})) return nullptr;
    return extension_of(kLoadFormat, format);
}
ClrPyObject save_format_to_extension(int32_t format) {
    if (call_watched() && enter(kFileFormatUtil, "call_000_SaveFormatToExtension", {show_int(format)})) return nullptr;
    return extension_of(kSaveFormat, format);
}

template <size_t... I>
void register_options_ctors(std::index_sequence<I...>) {
    static std::string delegates[kOptionsCount];
    static std::string members[2 * kOptionsCount];
    static MemberEntry entries[2 * kOptionsCount];
    const void* ctor0[] = {reinterpret_cast<void*>(options_ctor_000<I>)...};
    const void* ctor1[] = {reinterpret_cast<void*>(options_ctor_001<I>)...};
    for (size_t i = 0; i < kOptionsCount; ++i) {
        delegates[i] = delegate_of(kOptionsTypes[i]);
        members[2 * i] = std::string("ctor_000_") + kOptionsTypes[i].name;
        members[2 * i + 1] = std::string("ctor_001_") + kOptionsTypes[i].name;
        entries[2 * i] = {delegates[i].c_str(), members[2 * i].c_str(), const_cast<void*>(ctor0[i])};
        entries[2 * i + 1] = {delegates[i].c_str(), members[2 * i + 1].c_str(), const_cast<void*>(ctor1[i])};
    }
    register_behaviour(entries, 2 * kOptionsCount);
}

#define ZVX_ENTRY(member, fn) {kFileFormatUtil, member, reinterpret_cast<void*>(fn)}
const MemberEntry kEntries[] = {
    ZVX_ENTRY("call_000_DetectFileFormat", detect_000),
    ZVX_ENTRY("call_001_DetectFileFormat", detect_001),
    ZVX_ENTRY("call_002_DetectFileFormat", detect_002),
    ZVX_ENTRY("call_003_DetectFileFormat", detect_003),
    ZVX_ENTRY("call_000_VerifyPassword", verify_password),
    ZVX_ENTRY("call_000_FileFormatToSaveFormat", file_format_to_save_format),
    ZVX_ENTRY("call_000_ExtensionToSaveFormat", extension_to_save_format),
    ZVX_ENTRY("call_000_IsTemplateFormat", is_template_format),
    ZVX_ENTRY("call_000_LoadFormatToExtension", load_format_to_extension),
    ZVX_ENTRY("call_000_LoadFormatToSaveFormat", load_format_to_save_format),
    ZVX_ENTRY("call_000_SaveFormatToExtension", save_format_to_extension),
    ZVX_ENTRY("call_000_SaveFormatToLoadFormat", save_format_to_load_format),
    {kStreamProviderOptions, "ctor_000_StreamProviderOptions", reinterpret_cast<void*>(resource_options)},
};
#undef ZVX_ENTRY

struct Registrar {
    Registrar() {
        register_behaviour(kEntries, sizeof kEntries / sizeof kEntries[0]);
        register_options_ctors(std::make_index_sequence<kOptionsCount>());
    }
} g_registrar;

}  // namespace
}  // namespace standin
