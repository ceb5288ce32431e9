// Workbooks as comma- and tab-separated text, in files and streams, with
// the separator, encoding and quoting that options ask for. Only these two
// formats are read; saves also write a workbook's pages (paged_files.h);
// every other format is refused with a NotSupportedException that says so.
#include "workbook_io.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "byte_stream.h"
#include "delimited_text.h"
#include "errors.h"
#include "format_detection.h"
#include "paged_files.h"
#include "save_target.h"
#include "shown_values.h"
#include "text_source.h"
#include "formula_syntax.h"
#include "letter_case.h"
#include "utf8_text.h"
#include "views.h"
#include "workbook.h"

namespace engine {
namespace {

struct FormatName {
    int32_t value;
    const char* name;
};
// Every SaveFormat member by its value, and the load and file formats that
// share none of them; a message names a format by its name, never its number.
const FormatName kFormatNames[] = {
    {0, "AUTO"},      {1, "CSV"},      {5, "EXCEL_97_TO_2003"}, {6, "XLSX"},    {7, "XLSM"},       {8, "XLTX"},
    {9, "XLTM"},      {10, "XLAM"},    {11, "TSV"},             {12, "HTML"},   {13, "PDF"},       {14, "ODS"},
    {15, "SPREADSHEET_ML"},            {16, "XLSB"},            {17, "M_HTML"}, {20, "XPS"},       {21, "TIFF"},
    {28, "SVG"},      {30, "DIF"},     {31, "OTS"},             {32, "XLT"},    {51, "XML"},       {56, "NUMBERS"},
    {57, "MARKDOWN"}, {59, "FODS"},    {60, "SXC"},             {61, "PPTX"},   {62, "DOCX"},      {255, "UNKNOWN"},
    {258, "EMF"},     {261, "JPG"},    {262, "PNG"},            {263, "BMP"},   {322, "GIF"},      {513, "JSON"},
    {514, "SQL_SCRIPT"}, {771, "X_HTML"}, {772, "EPUB"},         {773, "AZW3"},  {1025, "PCL"},
};

// The one table of what a file's extension says: the save and the load by
// a file name read it, and FileFormatUtil answers from it. Values are
// SaveFormat members (the load formats share those of the text formats).
struct Extension {
    const char* suffix;
    int32_t format;
};
const Extension kExtensions[] = {
    {"csv", formats::kCsv}, {"tsv", formats::kTsv}, {"tab", formats::kTsv}, {"txt", formats::kTsv},
    {"pdf", formats::kPdf}, {"tif", formats::kTiff}, {"tiff", formats::kTiff}, {"png", formats::kPng},
    {"jpg", formats::kJpg}, {"jpeg", formats::kJpg},
    {"xlsx", formats::kXlsx}, {"xlsm", 7}, {"xltx", 8}, {"xltm", 9}, {"xlam", 10}, {"xls", 5}, {"xlt", 32},
    {"xlsb", 16}, {"ods", 14}, {"ots", 31}, {"fods", 59}, {"sxc", 60}, {"html", 12}, {"htm", 12}, {"mht", 17},
    {"mhtml", 17}, {"xhtml", 771}, {"xml", 51}, {"json", 513}, {"sql", 514}, {"md", 57}, {"numbers", 56},
    {"xps", 20}, {"svg", 28}, {"dif", 30}, {"pptx", 61}, {"docx", 62}, {"emf", 258}, {"bmp", 263}, {"gif", 322},
    {"epub", 772}, {"azw3", 773}, {"pcl", 1025},
};

// The format that a file name's extension says, or -1 when it says nothing known.
int32_t format_of_extension(const std::string& file_name) {
    const size_t dot = file_name.find_last_of("./");
    if (dot == std::string::npos || file_name[dot] != '.' || dot == 0 || file_name[dot - 1] == '/') return -1;
    return save_format_of_extension(file_name.substr(dot + 1));
}

bool delimited(int32_t format) { return format == formats::kCsv || format == formats::kTsv; }
bool written(int32_t format) { return delimited(format) || paged_format(format); }

// "CSV, TSV, PDF, ..." or ".csv, .tsv, ...", in the table's order, each once.
template <class Name>
std::string listed(bool (*wanted)(int32_t), Name name) {
    std::vector<std::string> names;
    for (const Extension& e : kExtensions)
        if (wanted(e.format) && std::find(names.begin(), names.end(), name(e)) == names.end()) names.push_back(name(e));
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) out += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return out;
}

[[noreturn]] void not_available(const char* verb, int32_t format) {
    const bool saving = std::string(verb) == "Saving";
    fail(exception_types::kNotSupported,
         std::string(verb) + " " + format_name(format) + " is not available in the stand-in; it " +
             (saving ? "writes " : "reads ") +
             listed(saving ? written : delimited, [](const Extension& e) { return format_name(e.format); }) + " only");
}

int32_t save_format_for_file(const std::string& file_name, int32_t format) {
    if (format != formats::kAuto) return format;
    const int32_t by_extension = format_of_extension(file_name);
    if (by_extension < 0)
        fail(exception_types::kNotSupported,
             "Cannot tell the format to save '" + file_name + "' in from its extension; the stand-in writes " +
                 listed(written, [](const Extension& e) { return "." + std::string(e.suffix); }));
    return by_extension;
}

// A file read a block at a time; a file that cannot be opened or read is
// refused by the name it was given.
class OpenFile {
public:
    explicit OpenFile(const std::string& file_name)
        : name_(file_name), file_(std::fopen(file_name.c_str(), "rb"), &close) {
        if (file_) return;
        const int error = errno;
        if (error == ENOENT) fail(exception_types::kFileNotFound, "Could not find file '" + file_name + "'");
        fail(exception_types::kIO, "Cannot read '" + file_name + "': " + std::strerror(error));
    }
    size_t read(char* buffer, size_t size) {
        const size_t n = std::fread(buffer, 1, size, file_.get());
        if (std::ferror(file_.get())) fail(exception_types::kIO, "Cannot read '" + name_ + "'");
        return n;
    }
    ReadBytes reader() {
        return [this](char* buffer, size_t size) { return read(buffer, size); };
    }

private:
    static int close(std::FILE* file) { return file ? std::fclose(file) : 0; }
    std::string name_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
};

std::string read_file(const std::string& file_name, size_t most = std::string::npos) {
    OpenFile file(file_name);
    std::string bytes;
    std::vector<char> buffer(std::min(most, kReadBlock));  // on the heap, as in read_up_to
    size_t n;
    while (bytes.size() < most && (n = file.read(buffer.data(), std::min(buffer.size(), most - bytes.size()))) > 0)
        bytes.append(buffer.data(), n);
    return bytes;
}

// The operating system ends a path at its first NUL: "a.pdf\0.csv" would
// name the format by one file and write another.
void refuse_null_character(const std::string& file_name) {
    if (file_name.find('\0') != std::string::npos)
        fail(exception_types::kArgument, "Null character in path. (Parameter 'path')");
}

// The folders of the path that do not exist yet, made from the top down.
void make_folders(const std::string& file_name) {
    for (size_t slash = file_name.find('/', 1); slash != std::string::npos; slash = file_name.find('/', slash + 1)) {
        const std::string folder = file_name.substr(0, slash);
        if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
            fail(exception_types::kIO, "Cannot make the folder '" + folder + "': " + std::strerror(errno));
    }
}

// The sheet of a loaded file is named after the file, as far as the name allows.
std::string sheet_name_for(const std::string& file_name) {
    std::string stem = file_name.substr(file_name.find_last_of('/') + 1);
    const size_t dot = stem.find_last_of('.');
    if (dot != std::string::npos && dot > 0) stem.resize(dot);
    for (char& c : stem)
        if (std::strchr(":\\/?*[]", c)) c = '_';
    while (!stem.empty() && stem.front() == '\'') stem.erase(stem.begin());
    for (;;) {
        while (!stem.empty() && stem.back() == '\'') stem.pop_back();
        if (stem.empty()) return "Sheet1";
        try {
            validate_sheet_name(stem);
            return stem;
        } catch (const EngineError&) {
            drop_last_character(stem);
        }
    }
}

// The binary workbook format that the first bytes show, or -1 for text. A
// zip archive is taken for XLSX, the commonest workbook inside one.
constexpr size_t kContentMagic = 8;  // the bytes that tell
int32_t format_of_content(std::string_view bytes) {
    const std::string_view kZip[] = {"PK\x03\x04", "PK\x05\x06", "PK\x07\x08"};
    for (std::string_view magic : kZip)
        if (bytes.substr(0, magic.size()) == magic) return formats::kXlsx;
    // A compound document: the binary workbook of EXCEL_97_TO_2003.
    if (bytes.substr(0, 8) == std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) return 5;
    return -1;
}

// Text fields that start with '=' become their cells' formulas (kept, not
// calculated: the cell holds no value until something is put in it); one
// that does not read as a formula, or refers to a table, stays the text it
// is.
void keep_formulas(Vevad& vevad, const ValueBlock& block) {
    for (size_t r = 0; r < block.size(); ++r)
        for (size_t c = 0; c < block[r].size(); ++c) {
            const std::string* text = std::get_if<std::string>(&block[r][c]);
            if (!text || text->size() < 2 || (*text)[0] != '=' || formula_fault(*text) || table_reference(*text)) continue;
            vevad.set_value(int32_t(r), int32_t(c), CellValue());
            vevad.set_formula(int32_t(r), int32_t(c), *text);
        }
}

// A named format wins; otherwise the content decides: a binary workbook is
// refused as it would be by its extension, text is CSV or TSV by its first
// record, guessed from the decoded text so that UTF-16 counts characters,
// not bytes, as far as the head that detection judges, so that a record
// without end is judged as a short one is. The text is read as it comes,
// and the load refused where it leaves the sheet. Built completely before
// it is handed out: a failed load leaves nothing behind.
std::unique_ptr<Workbook> workbook_from_text(TextSource& source, int32_t format, const TextLoadOptions& options,
                                             const std::string& sheet_name) {
    if (format == formats::kAuto) {
        const int32_t binary = format_of_content(source.first_bytes(kContentMagic));
        if (binary >= 0) not_available("Loading", binary);
    }
    source.decode_as(options.encoding);
    if (format == formats::kAuto)
        format = sniff_delimiter(source.ahead(kDetectedHead)) == '\t' ? formats::kTsv : formats::kCsv;
    ValueBlock block =
        read_delimited(source, separator_for(options.separator, format), options.convert_values, options.convert_dates);
    auto workbook = std::make_unique<Workbook>(format);
    WorksheetPtr sheet = workbook->worksheets().get(0);
    if (sheet_name != sheet->name()) sheet->set_name(sheet_name);
    // A file is read whole: the settings' check of a cell's text holds the
    // writes that follow, not what the file already held.
    workbook->set_checks_cell_text(false);
    sheet->vevad().write_block(0, 0, block);
    workbook->set_checks_cell_text(true);
    if (options.formulas) keep_formulas(sheet->vevad(), block);
    return workbook;
}

std::string workbook_to_bytes(const Workbook& workbook, int32_t format, const TextSaveOptions& options) {
    if (paged_format(format)) return paged_bytes(workbook, format, options.pages, options.producer);
    if (!delimited(format)) not_available("Saving", format);
    const char separator = separator_for(options.separator, format);
    const WorksheetCollection& sheets = workbook.worksheets();
    std::string text;
    for (int32_t i = options.all_sheets ? 0 : sheets.active_sheet_index(); i < sheets.count(); ++i) {
        const WorksheetPtr sheet = sheets.get(i);
        text += write_delimited(sheet->vevad(), sheet->name(), separator, options.quoting, options.layout,
                                [&](int32_t row, int32_t column, const CellValue&) { return shown_text(Cell(sheet, row, column)); });
        if (!options.all_sheets) break;
    }
    return encode_text(text, options.encoding);
}

}  // namespace

std::string read_text_file(const std::string& file_name, size_t most) {
    refuse_null_character(file_name);
    return read_file(file_name, most);
}

int32_t save_format_of_extension(const std::string& extension) {
    const std::string suffix = lower_ascii(!extension.empty() && extension[0] == '.' ? extension.substr(1) : extension);
    for (const Extension& e : kExtensions)
        if (suffix == e.suffix) return e.format;
    return -1;
}

std::string extension_of_save_format(int32_t format) {
    for (const Extension& e : kExtensions)
        if (e.format == format) return std::string(".") + e.suffix;
    return "";
}

std::string format_name(int32_t format) {
    for (const FormatName& f : kFormatNames)
        if (f.value == format) return f.name;
    return "format " + std::to_string(format);
}

std::unique_ptr<Workbook> open_text(const std::string& file_name, const TextLoadOptions& options) {
    if (file_name.empty()) fail(exception_types::kArgument, "The file name to load is empty");
    refuse_null_character(file_name);
    int32_t format = options.format;
    if (format == formats::kAuto) {
        const int32_t by_extension = format_of_extension(file_name);
        if (by_extension >= 0) format = by_extension;  // else the content decides
    }
    if (format != formats::kAuto && !delimited(format)) not_available("Loading", format);
    OpenFile file(file_name);
    TextSource source(file.reader());
    auto workbook = workbook_from_text(source, format, options, sheet_name_for(file_name));
    workbook->set_file_name(file_name);
    return workbook;
}

std::unique_ptr<Workbook> open_text(ByteStream& stream, const TextLoadOptions& options) {
    if (options.format != formats::kAuto && !delimited(options.format)) not_available("Loading", options.format);
    TextSource source([&stream](char* buffer, size_t size) { return read_some(stream, buffer, size); });
    return workbook_from_text(source, options.format, options, "Sheet1");
}

void save_text(const Workbook& workbook, const std::string& file_name, const TextSaveOptions& options) {
    if (file_name.empty()) fail(exception_types::kArgument, "The file name to save to is empty");
    refuse_null_character(file_name);
    const std::string bytes = workbook_to_bytes(workbook, save_format_for_file(file_name, options.format), options);
    if (options.create_directory) make_folders(file_name);
    write_save_target(file_name, bytes);
}

void save_text(const Workbook& workbook, ByteStream& stream, const TextSaveOptions& options) {
    const int32_t format = options.format == formats::kAuto ? workbook.file_format() : options.format;
    const std::string bytes = workbook_to_bytes(workbook, format, options);
    stream.write(bytes.data(), bytes.size());
}

void Workbook::save(const std::string& file_name, int32_t save_format) const {
    TextSaveOptions options;
    options.format = save_format;
    save_text(*this, file_name, options);
}

void Workbook::save(ByteStream& stream, int32_t save_format) const {
    TextSaveOptions options;
    options.format = save_format;
    save_text(*this, stream, options);
}

std::unique_ptr<Workbook> Workbook::open(const std::string& file_name, int32_t load_format) {
    TextLoadOptions options;
    options.format = load_format;
    return open_text(file_name, options);
}

std::unique_ptr<Workbook> Workbook::open(ByteStream& stream, int32_t load_format) {
    TextLoadOptions options;
    options.format = load_format;
    return open_text(stream, options);
}

namespace {

void import_delimited(Vevad& vevad, TextSource& source, char delimiter, bool convert_numeric_data, int32_t first_row,
                      int32_t first_column) {
    vevad.write_block(first_row, first_column,
                      read_delimited(source, delimiter, convert_numeric_data, convert_numeric_data,
                                     vevad.uses_1904_dates(), {first_row, first_column}));
}

}  // namespace

void import_csv_text(Vevad& vevad, const std::string& text, const std::string& splitter, bool convert_numeric_data,
                     int32_t first_row, int32_t first_column) {
    const char delimiter = splitter_character(splitter);
    TextSource source{std::string_view(text)};
    import_delimited(vevad, source, delimiter, convert_numeric_data, first_row, first_column);
}

void import_csv_file(Vevad& vevad, const std::string& file_name, const std::string& splitter,
                     bool convert_numeric_data, int32_t first_row, int32_t first_column) {
    const char delimiter = splitter_character(splitter);
    check_row_index(first_row);
    check_column_index(first_column);
    refuse_null_character(file_name);
    OpenFile file(file_name);
    TextSource source(file.reader());
    source.decode_as("utf-8");  // a file's text: its byte-order mark dropped
    import_delimited(vevad, source, delimiter, convert_numeric_data, first_row, first_column);
}

}  // namespace engine
