// The bytes of the picture and document files the stand-in writes when a
// chart, a sheet's pages or a workbook are drawn: well-formed files that any
// reader of the format opens. Pictures are plain white, since the engine
// draws nothing into pixels; a document's pages show texts at their places.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A white picture of width x height pixels; sizes outside 1..kLargestSide
// are an ArgumentOutOfRangeException.
inline constexpr int32_t kLargestSide = 65535;
std::string white_png(int32_t width, int32_t height);
// A JPEG's sides are at most kLargestJpegSide: its header holds 65535,
// but readers refuse what lies above this. Its quality is 1 (smallest
// file) to 100 (best picture), or 0 for the writer's own; any other is an
// ArgumentOutOfRangeException.
inline constexpr int32_t kLargestJpegSide = 65500;
std::string white_jpeg(int32_t width, int32_t height, int32_t quality = 0);
// Checks what white_jpeg checks and writes nothing.
void check_jpeg(int32_t width, int32_t height, int32_t quality);
struct PictureSize {
    int32_t width, height;
};
// One white page of each size, in order. The pixels are stored as they
// are, uncompressed.
std::string white_tiff(const std::vector<PictureSize>& pages);

// A text shown on a page (UTF-8): written in the font's WinAnsi encoding
// where that holds it, else also as the text that readers extract. x is
// where it starts from the page's left edge, y its baseline from the
// page's top, in points; size the font's.
struct PdfText {
    double x = 0, y = 0, size = 12;
    std::string text;
};
// One page of a document: its size in points, the text written at its
// top left corner (what a page with nothing else stands for, such as a
// blank sheet's name) and the texts at their places.
struct PdfPage {
    double width = 612;
    double height = 792;
    std::string title;
    std::vector<PdfText> texts;
};
// What the document's information dictionary says of it; entries left
// empty are not written, and a document with none has no dictionary.
struct PdfInformation {
    std::string title, author, subject, keywords, producer;
};
// A page's sides are finite and 1 to kLargestPdfSide points, which every
// reader opens; any other is an ArgumentOutOfRangeException, nothing written.
inline constexpr double kSmallestPdfSide = 1, kLargestPdfSide = 14400;
std::string pdf_document(const std::vector<PdfPage>& pages, const PdfInformation& information = {});
// Checks a page's size as pdf_document does and writes nothing.
void check_pdf_page(const PdfPage& page);

// Checks the size of a picture and writes nothing.
void check_picture_size(int32_t width, int32_t height);
// A side worked out in pixels, rounded, as a size that check_picture_size
// refuses when it is too large or not positive.
int32_t picture_side(double pixels);

}  // namespace engine
