#include "json_rows.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>

#include <rapidjson/reader.h>

#include "../../engine/cell_bounds.h"
#include "../../engine/errors.h"
#include "../../engine/sheet_limits.h"
#include "../../engine/utf8_text.h"
#include "json_numbers.h"
#include "json_refusals.h"

namespace standin {

namespace {

// The text is measured before it is read into values: each value but the
// first follows a comma outside the texts, and each takes a cell, so a text
// of more values than one call writes is refused before it is held twice.
void measure_json(const std::string& text) {
    int64_t values = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ',') ++values;
        else if (text[i] == '"')
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
    }
    if (!engine::limits::kCellsPerCall.holds(values)) engine::check_cells_per_call(values, "Importing", "the JSON text");
}

// The text as the reader takes it, its place read live: RapidJSON copies a
// StringStream into its inner loops and writes the copy back only once they
// return, so that a handler called from them would see a stale place.
struct TextStream : rapidjson::StringStream {
    using rapidjson::StringStream::GenericStringStream;
};

// A text as the engine keeps it: a high half with a low half right after it
// (one escaped, the other not) is the character they stand for.
std::string kept_text(const char* text, size_t length) {
    const std::string_view view(text, length);
    return view.find('\xED') == std::string_view::npos ? std::string(view) : engine::paired_text(view);
}

// Lays the values out as the reader meets them. A refusal of its own stops
// the reader and is raised once it has returned, so that no exception
// passes through the reader's frames.
class RowReader : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, RowReader> {
public:
    enum class Stop { kNone, kTooDeep, kBeyond, kInexact };

    RowReader(const JsonText& json, const TextStream& stream) : json_(json), text_(json.text), stream_(stream) {}

    bool Null() { return scalar(JsonScalar()); }
    bool Bool(bool truth) { return scalar(truth); }
    bool Int(int value) { return scalar(int64_t(value)); }
    bool Uint(unsigned value) { return scalar(int64_t(value)); }
    bool Int64(int64_t value) { return scalar(value); }
    bool Uint64(uint64_t value) { return value <= uint64_t(INT64_MAX) ? scalar(int64_t(value)) : number(); }
    // The reader's own double may miss the nearest one by a unit in its
    // last place, and a whole number past 64 bits is a double only where
    // one holds it exactly: the number is read again from its text.
    bool Double(double) { return number(); }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        if (const JsonText::Left* left = left_here()) return scalar(LeftText{left->units});
        return scalar(kept_text(text, length));
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        if (nested_ || depth_ != row_level() || !in_object_) return true;
        const JsonText::Left* left = left_here();
        const int32_t next = static_cast<int32_t>(rows_.titles.size());
        // A key left out stands for a column of its own, named by a text no
        // key holds (no UTF-8 has the byte FF).
        const auto [place, added] =
            places_.try_emplace(left ? "\xFF" + std::to_string(left - json_.left.data()) : kept_text(text, length), next);
        if (added) rows_.titles.push_back(left ? std::string() : place->first);
        if (added && left) rows_.left_titles.emplace_back(next, left->units);
        column_ = place->second;
        return true;
    }
    bool StartObject() { return open(true); }
    bool StartArray() { return open(false); }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool EndArray(rapidjson::SizeType) { return close(); }

    Stop stop() const { return stop_; }
    size_t stopped_at() const { return stopped_at_; }
    bool nested() const { return nested_; }
    JsonRows taken() {
        rows_.width = std::max<int64_t>(rows_.width, static_cast<int64_t>(rows_.titles.size()));
        return std::move(rows_);
    }

private:
    // The string just read, if it was left out of the copy: the reader
    // stands past its closing quote.
    const JsonText::Left* left_here() const { return json_.left_at(stream_.Tell() - 1); }

    // A row's values sit one level inside the root array, or in the root
    // itself when it is no array.
    int64_t row_level() const { return root_array_ ? 2 : 1; }

    // The number that ends where the reader stands, read from the text.
    bool number() {
        const size_t end = stream_.Tell(), start = word_start(text_, end);
        const JsonNumber value = read_json_number(std::string_view(text_).substr(start, end - start));
        if (const NumberRefusal* refusal = std::get_if<NumberRefusal>(&value))
            return stop_at(*refusal == NumberRefusal::kBeyond ? Stop::kBeyond : Stop::kInexact, start);
        if (const int64_t* whole = std::get_if<int64_t>(&value)) return scalar(*whole);
        return scalar(std::get<double>(value));
    }

    bool scalar(JsonScalar value) {
        if (nested_) return true;  // refused once read: nothing more is kept
        if (depth_ < row_level()) {  // a plain row
            rows_.values.push_back({0, std::move(value)});
            rows_.ends.push_back(rows_.values.size());
            rows_.width = std::max<int64_t>(rows_.width, 1);
            return true;
        }
        rows_.values.push_back({column_, std::move(value)});
        if (!in_object_) ++column_;
        return true;
    }

    bool open(bool object) {
        // The reader tells of an array or object before it takes its bracket.
        if (++depth_ > engine::limits::kJsonNesting.most) return stop_at(Stop::kTooDeep, stream_.Tell());
        if (nested_) return true;
        if (depth_ == 1 && !object) {
            root_array_ = true;
        } else if (depth_ == row_level()) {
            in_object_ = object;
            column_ = 0;
        } else {
            nested_ = true;
        }
        return true;
    }

    bool close() {
        if (!nested_ && depth_ == row_level()) {
            rows_.ends.push_back(rows_.values.size());
            if (!in_object_) rows_.width = std::max<int64_t>(rows_.width, column_);
        }
        --depth_;
        return true;
    }

    bool stop_at(Stop stop, size_t at) {
        stop_ = stop;
        stopped_at_ = at;
        return false;
    }

    const JsonText& json_;
    const std::string& text_;
    const TextStream& stream_;
    JsonRows rows_;
    std::unordered_map<std::string, int32_t> places_;  // each title's column
    int64_t depth_ = 0;
    bool root_array_ = false;
    bool in_object_ = false;  // the row being read is an object
    int32_t column_ = 0;      // the next value's, in its row
    bool nested_ = false;
    Stop stop_ = Stop::kNone;
    size_t stopped_at_ = 0;
};

// The rows of the text, as the reader reads `given`: the text's copy
// (json.text), or that with numbers put in a form the reader takes, each
// number read from the copy in the same place. None where
// the reader refused a number as too big and `again` asks to read it again.
std::optional<JsonRows> read_rows(const JsonText& json, const std::string& given, bool again) {
    TextStream stream(given.c_str());
    RowReader rows(json, stream);
    rapidjson::Reader reader;
    const rapidjson::ParseResult result = reader.Parse<rapidjson::kParseIterativeFlag>(stream, rows);
    if (again && result.Code() == rapidjson::kParseErrorNumberTooBig) return std::nullopt;
    // The reader ends at the first NUL, which a JSON text holds only escaped.
    const size_t unread = given.find('\0');
    if (result.IsError() && result.Offset() < unread) {
        const size_t stopped = rows.stopped_at();
        if (rows.stop() == RowReader::Stop::kTooDeep) refuse_too_deep(json, stopped);
        if (rows.stop() == RowReader::Stop::kBeyond) refuse_beyond(json, stopped);
        if (rows.stop() == RowReader::Stop::kInexact) refuse_inexact(json, stopped);
        refuse_malformed(json, result.Code(), result.Offset());
    }
    if (unread != std::string::npos) refuse_control(json, unread);
    if (rows.nested())
        engine::fail(engine::exception_types::kNotSupported,
                     "The stand-in imports rows of plain JSON values only, not an array or object nested in a row.");
    return rows.taken();
}

}  // namespace

JsonRows read_json_rows(const JsonText& json) {
    measure_json(json.text);
    if (std::optional<JsonRows> rows = read_rows(json, json.text, true)) return std::move(*rows);
    // The reader refuses as too big some numbers that a double holds (0e309):
    // the text is read once more with each such number in a form it takes.
    return *read_rows(json, reader_numbers(json.text), false);
}

}  // namespace standin
