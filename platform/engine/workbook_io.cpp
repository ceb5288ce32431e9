// Workbooks as comma- and tab-separated text, in files and streams. Only
// these two formats exist in the stand-in; every other format is refused
// with a NotSupportedException that says so.
#include "workbook_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "byte_stream.h"
#include "delimited_text.h"
#include "errors.h"
#include "workbook.h"

namespace engine {
namespace {

struct FormatName {
    int32_t value;
    const char* name;
};
const FormatName kFormatNames[] = {
    {0, "AUTO"},   {1, "CSV"},   {5, "EXCEL_97_TO_2003"}, {6, "XLSX"},  {7, "XLSM"},           {8, "XLTX"},
    {9, "XLTM"},   {10, "XLAM"}, {11, "TSV"},              {12, "HTML"}, {13, "PDF"},            {14, "ODS"},
    {15, "SPREADSHEET_ML"},      {16, "XLSB"},             {17, "M_HTML"}, {20, "XPS"},         {21, "TIFF"},
    {28, "SVG"},   {30, "DIF"},  {31, "OTS"},              {51, "XML"},  {56, "NUMBERS"},        {57, "MARKDOWN"},
    {255, "UNKNOWN"}, {262, "PNG"}, {513, "JSON"},
};

struct Extension {
    const char* suffix;
    int32_t format;
};
const Extension kExtensions[] = {
    {".csv", formats::kCsv}, {".tsv", formats::kTsv}, {".tab", formats::kTsv}, {".txt", formats::kTsv},
    {".xlsx", formats::kXlsx}, {".xlsm", 7}, {".xltx", 8}, {".xltm", 9}, {".xlam", 10}, {".xls", 5},
    {".xlsb", 16}, {".ods", 14}, {".html", 12}, {".htm", 12}, {".pdf", 13}, {".xml", 51}, {".json", 513},
    {".md", 57}, {".numbers", 56},
};

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return text;
}

// The format that a file name's extension says, or -1 when it says nothing known.
int32_t format_of_extension(const std::string& file_name) {
    const std::string name = lower(file_name);
    for (const Extension& e : kExtensions) {
        const size_t len = std::strlen(e.suffix);
        if (name.size() > len && name.compare(name.size() - len, len, e.suffix) == 0) return e.format;
    }
    return -1;
}

bool delimited(int32_t format) { return format == formats::kCsv || format == formats::kTsv; }
char delimiter_of(int32_t format) { return format == formats::kTsv ? '\t' : ','; }

[[noreturn]] void not_available(const char* verb, int32_t format) {
    fail(exception_types::kNotSupported, std::string(verb) + " " + format_name(format) +
                                             " is not available in the stand-in; it reads and writes CSV and TSV only");
}

int32_t save_format_for_file(const std::string& file_name, int32_t format) {
    if (format != formats::kAuto) return format;
    const int32_t by_extension = format_of_extension(file_name);
    if (by_extension < 0)
        fail(exception_types::kNotSupported, "Cannot tell the format to save '" + file_name +
                                                 "' in from its extension; the stand-in writes .csv, .tsv and .txt");
    return by_extension;
}

std::string read_file(const std::string& file_name) {
    std::FILE* file = std::fopen(file_name.c_str(), "rb");
    if (!file) {
        const int error = errno;
        if (error == ENOENT) fail(exception_types::kFileNotFound, "Could not find file '" + file_name + "'");
        fail(exception_types::kIO, "Cannot read '" + file_name + "': " + std::strerror(error));
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, &std::fclose);
    std::string bytes;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
    if (std::ferror(file)) fail(exception_types::kIO, "Cannot read '" + file_name + "'");
    return bytes;
}

void write_file(const std::string& file_name, const std::string& bytes) {
    std::FILE* file = std::fopen(file_name.c_str(), "wb");
    if (!file) fail(exception_types::kIO, "Cannot write '" + file_name + "': " + std::strerror(errno));
    const size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file);
    const bool closed = std::fclose(file) == 0;
    if (written != bytes.size() || !closed) fail(exception_types::kIO, "Cannot write '" + file_name + "'");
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
            while (!stem.empty() && (static_cast<unsigned char>(stem.back()) & 0xC0) == 0x80) stem.pop_back();
            if (!stem.empty()) stem.pop_back();
        }
    }
}

// Built completely before it is handed out: a failed load leaves nothing behind.
std::unique_ptr<Workbook> workbook_from_text(const std::string& text, int32_t format, const std::string& sheet_name) {
    ValueBlock block = parse_delimited(text, delimiter_of(format), true);
    auto workbook = std::make_unique<Workbook>(format);
    WorksheetPtr sheet = workbook->worksheets().get(0);
    if (sheet_name != sheet->name()) sheet->set_name(sheet_name);
    sheet->vevad().write_block(0, 0, block);
    return workbook;
}

int32_t load_format_for_text(int32_t format, const std::string& text) {
    if (format == formats::kAuto) return sniff_delimiter(text) == '\t' ? formats::kTsv : formats::kCsv;
    if (!delimited(format)) not_available("Loading", format);
    return format;
}

}  // namespace

std::string read_text_file(const std::string& file_name) { return read_file(file_name); }
void write_text_file(const std::string& file_name, const std::string& bytes) { write_file(file_name, bytes); }
std::string loaded_sheet_name(const std::string& file_name) { return sheet_name_for(file_name); }

std::string format_name(int32_t format) {
    for (const FormatName& f : kFormatNames)
        if (f.value == format) return f.name;
    return "format " + std::to_string(format);
}

void Workbook::save(const std::string& file_name, int32_t save_format) const {
    if (file_name.empty()) fail(exception_types::kArgument, "The file name to save to is empty");
    const int32_t format = save_format_for_file(file_name, save_format);
    if (!delimited(format)) not_available("Saving", format);
    const Vevad& vevad = worksheets_.get(worksheets_.active_sheet_index())->vevad();
    write_file(file_name, write_delimited(vevad, delimiter_of(format)));
}

void Workbook::save(ByteStream& stream, int32_t save_format) const {
    const int32_t format = save_format == formats::kAuto ? file_format_ : save_format;
    if (!delimited(format)) not_available("Saving", format);
    const Vevad& vevad = worksheets_.get(worksheets_.active_sheet_index())->vevad();
    const std::string text = write_delimited(vevad, delimiter_of(format));
    stream.write(text.data(), text.size());
}

std::unique_ptr<Workbook> Workbook::open(const std::string& file_name, int32_t load_format) {
    if (file_name.empty()) fail(exception_types::kArgument, "The file name to load is empty");
    int32_t format = load_format;
    if (format == formats::kAuto) {
        const int32_t by_extension = format_of_extension(file_name);
        if (by_extension >= 0 && !delimited(by_extension)) not_available("Loading", by_extension);
        format = by_extension;  // -1: look at the text
    } else if (!delimited(format)) {
        not_available("Loading", format);
    }
    const std::string text = read_file(file_name);
    auto workbook =
        workbook_from_text(text, load_format_for_text(format < 0 ? formats::kAuto : format, text), sheet_name_for(file_name));
    workbook->set_file_name(file_name);
    return workbook;
}

std::unique_ptr<Workbook> Workbook::open(ByteStream& stream, int32_t load_format) {
    if (load_format != formats::kAuto && !delimited(load_format)) not_available("Loading", load_format);
    const std::string text = read_to_end(stream);
    return workbook_from_text(text, load_format_for_text(load_format, text), "Sheet1");
}

void import_csv_text(Vevad& vevad, const std::string& text, const std::string& splitter, bool convert_numeric_data,
                     int32_t first_row, int32_t first_column) {
    const char delimiter = splitter_character(splitter);
    vevad.write_block(first_row, first_column, parse_delimited(text, delimiter, convert_numeric_data));
}

void import_csv_file(Vevad& vevad, const std::string& file_name, const std::string& splitter,
                     bool convert_numeric_data, int32_t first_row, int32_t first_column) {
    const char delimiter = splitter_character(splitter);
    check_row_index(first_row);
    check_column_index(first_column);
    vevad.write_block(first_row, first_column, parse_delimited(read_file(file_name), delimiter, convert_numeric_data));
}

}  // namespace engine
