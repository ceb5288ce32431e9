// A PDF 1.4 document of one page per entry, each showing its texts in a
// standard font, one text object apiece, with the cross-reference table that
// readers seek through. The font is read in WinAnsiEncoding, which holds
// Western European text; a text with characters beyond it is shown with
// those as '?' and carries its whole text, UTF-16 with a byte-order mark,
// as the text that readers extract and search, so that no byte of it is
// read in another encoding.
#include <cmath>
#include <cstdio>

#include "errors.h"
#include "picture_files.h"
#include "utf8_text.h"

namespace engine {
namespace {

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// The WinAnsi code of the characters at 0x80 to 0x9F; the others at 0x20
// to 0xFF are the same code points.
constexpr char16_t kWinAnsiHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The WinAnsi byte of a character, or 0 where the encoding has none.
unsigned char win_ansi(char32_t c) {
    if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
    for (unsigned i = 0; i < 32; ++i)
        if (kWinAnsiHigh[i] != 0 && kWinAnsiHigh[i] == c) return static_cast<unsigned char>(0x80 + i);
    return 0;
}

struct ShownText {
    std::string bytes;     // in WinAnsi, '?' for what it lacks
    bool whole = true;     // whether WinAnsi held every character
};

ShownText shown(const std::string& utf8) {
    ShownText out;
    const std::u32string points = output_code_points(utf8);
    for (char32_t c : points) {
        const unsigned char byte = win_ansi(c);
        out.whole = out.whole && byte != 0;
        out.bytes.push_back(static_cast<char>(byte ? byte : '?'));
    }
    return out;
}

// <FEFF...>: the text as UTF-16BE with its byte-order mark, in hex.
std::string utf16_hex(const std::string& utf8) {
    std::string out = "<FEFF";
    char hex[8];
    for (char16_t unit : utf8_to_utf16(output_text(utf8))) {
        std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(unit));
        out += hex;
    }
    return out + ">";
}

// A literal string: parentheses and backslashes escaped, bytes outside
// printable ASCII written in octal.
std::string literal(const std::string& text) {
    std::string out = "(";
    for (unsigned char c : text) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c > 0x7E) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", c);
            out += octal;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + ")";
}

std::string side_text(double points) {
    char text[40];
    std::snprintf(text, sizeof text, "%g", points);
    return text;
}

// One text object; y is the baseline from the page's bottom.
std::string shown_at(const std::string& utf8, double size, double x, double y) {
    const ShownText text = shown(utf8);
    const std::string show = "BT /F1 " + side_text(size) + " Tf " + number(x) + " " + number(y) + " Td " +
                             literal(text.bytes) + " Tj ET";
    if (text.whole) return show + "\n";
    return "/Span << /ActualText " + utf16_hex(utf8) + " >> BDC " + show + " EMC\n";
}

std::string contents(const PdfPage& page) {
    std::string text;
    if (!page.title.empty())
        text += shown_at(page.title, 12, page.width > 72 ? 36 : 0, page.height > 36 ? page.height - 36 : page.height / 2);
    for (const PdfText& placed : page.texts) text += shown_at(placed.text, placed.size, placed.x, page.height - placed.y);
    return text;
}

class Document {
public:
    // Objects are numbered from 1 in the order they are added.
    void add(const std::string& body) {
        offsets_.push_back(out_.size());
        out_ += std::to_string(offsets_.size()) + " 0 obj\n" + body + "\nendobj\n";
    }
    // The information dictionary, when the document has one: the last object.
    std::string finish(bool with_information) {
        const size_t table = out_.size();
        out_ += "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
        for (size_t offset : offsets_) {
            char entry[32];
            std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
            out_ += entry;
        }
        const std::string information =
            with_information ? " /Info " + std::to_string(offsets_.size()) + " 0 R" : std::string();
        out_ += "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root 1 0 R" + information +
                " >>\nstartxref\n" +
                std::to_string(table) + "\n%%EOF\n";
        return std::move(out_);
    }

private:
    std::string out_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets_;
};

// The information's entries, each as UTF-16 with its byte-order mark in
// hex, which no parenthesis, backslash or byte of another encoding breaks.
std::string information_of(const PdfInformation& information) {
    const std::pair<const char*, const std::string*> entries[] = {
        {"Title", &information.title},     {"Author", &information.author},     {"Subject", &information.subject},
        {"Keywords", &information.keywords}, {"Producer", &information.producer},
    };
    std::string out;
    for (const auto& [key, value] : entries)
        if (!value->empty()) out += std::string(out.empty() ? "" : " ") + "/" + key + " " + utf16_hex(*value);
    return out;
}

}  // namespace

void check_pdf_page(const PdfPage& page) {
    for (double side : {page.width, page.height})
        if (!std::isfinite(side) || side < kSmallestPdfSide || side > kLargestPdfSide)
            fail(exception_types::kArgumentOutOfRange,
                 "A PDF page of " + side_text(page.width) + " x " + side_text(page.height) +
                     " points cannot be written: its sides are 1 to 14400 points.");
}

// 1: the catalog, 2: the page tree, 3: the font; then each page and its
// contents.
std::string pdf_document(const std::vector<PdfPage>& pages, const PdfInformation& information) {
    for (const PdfPage& page : pages) check_pdf_page(page);
    Document document;
    std::string kids;
    for (size_t i = 0; i < pages.size(); ++i) kids += (i ? " " : "") + std::to_string(4 + 2 * i) + " 0 R";
    document.add("<< /Type /Catalog /Pages 2 0 R >>");
    document.add("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
    document.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    for (size_t i = 0; i < pages.size(); ++i) {
        const PdfPage& page = pages[i];
        document.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(page.width) + " " + number(page.height) +
                     "] /Resources << /Font << /F1 3 0 R >> >> /Contents " + std::to_string(5 + 2 * i) + " 0 R >>");
        const std::string text = contents(page);
        document.add("<< /Length " + std::to_string(text.size()) + " >>\nstream\n" + text + "endstream");
    }
    const std::string entries = information_of(information);
    if (!entries.empty()) document.add("<< " + entries + " >>");
    return document.finish(!entries.empty());
}

}  // namespace engine
