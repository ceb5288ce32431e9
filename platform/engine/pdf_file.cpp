// A PDF 1.4 document of one page per entry, each showing its title in a
// standard font, with the cross-reference table that readers seek through.
#include <cmath>
#include <cstdio>

#include "errors.h"
#include "picture_files.h"

namespace engine {
namespace {

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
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

std::string contents(const PdfPage& page) {
    std::string text;
    if (page.frame[2] > 0)
        text += number(page.frame[0]) + " " + number(page.frame[1]) + " " + number(page.frame[2]) + " " +
                number(page.frame[3]) + " re S\n";
    if (page.title.empty()) return text;
    const double top = page.height > 36 ? page.height - 36 : page.height / 2;
    text += "BT /F1 12 Tf " + number(page.width > 72 ? 36 : 0) + " " + number(top) + " Td " + literal(page.title) +
            " Tj ET\n";
    return text;
}

std::string side_text(double points) {
    char text[40];
    std::snprintf(text, sizeof text, "%g", points);
    return text;
}

void check_page_size(const PdfPage& page) {
    for (double side : {page.width, page.height})
        if (!std::isfinite(side) || side < kSmallestPdfSide || side > kLargestPdfSide)
            fail(exception_types::kArgumentOutOfRange,
                 "A PDF page of " + side_text(page.width) + " x " + side_text(page.height) +
                     " points cannot be written: its sides are 1 to 14400 points.");
}

class Document {
public:
    // Objects are numbered from 1 in the order they are added.
    void add(const std::string& body) {
        offsets_.push_back(out_.size());
        out_ += std::to_string(offsets_.size()) + " 0 obj\n" + body + "\nendobj\n";
    }
    std::string finish() {
        const size_t table = out_.size();
        out_ += "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
        for (size_t offset : offsets_) {
            char entry[32];
            std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
            out_ += entry;
        }
        out_ += "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
                std::to_string(table) + "\n%%EOF\n";
        return std::move(out_);
    }

private:
    std::string out_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets_;
};

}  // namespace

// 1: the catalog, 2: the page tree, 3: the font; then each page and its
// contents.
std::string pdf_document(const std::vector<PdfPage>& pages) {
    for (const PdfPage& page : pages) check_page_size(page);
    Document document;
    std::string kids;
    for (size_t i = 0; i < pages.size(); ++i) kids += (i ? " " : "") + std::to_string(4 + 2 * i) + " 0 R";
    document.add("<< /Type /Catalog /Pages 2 0 R >>");
    document.add("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
    document.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (size_t i = 0; i < pages.size(); ++i) {
        const PdfPage& page = pages[i];
        document.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(page.width) + " " + number(page.height) +
                     "] /Resources << /Font << /F1 3 0 R >> >> /Contents " + std::to_string(5 + 2 * i) + " 0 R >>");
        const std::string text = contents(page);
        document.add("<< /Length " + std::to_string(text.size()) + " >>\nstream\n" + text + "endstream");
    }
    return document.finish();
}

}  // namespace engine
