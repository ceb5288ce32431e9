// The bytes of the picture and document files the stand-in writes when a
// chart, a sheet's pages or a workbook are drawn: well-formed files that any
// reader of the format opens, whose pictures are plain white, since the
// engine lays out no cell, chart or text.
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
struct PictureSize {
    int32_t width, height;
};
// One white page of each size, in order; `pages` pages of one size.
std::string white_tiff(const std::vector<PictureSize>& pages);
std::string white_tiff(int32_t width, int32_t height, int32_t pages);

// One page of a document: its size in points and the text written at its
// top left corner (UTF-8; what the page stands for, such as a sheet's name:
// written in the font's WinAnsi encoding where that holds it, else also as
// the text that readers extract);
// `frame`, when its width is positive, a rectangle drawn on the page
// (x, y from the page's lower left corner, in points).
struct PdfPage {
    double width = 612;
    double height = 792;
    std::string title;
    double frame[4] = {0, 0, 0, 0};
};
// A page's sides are finite and 1 to kLargestPdfSide points, which every
// reader opens; any other is an ArgumentOutOfRangeException, nothing written.
inline constexpr double kSmallestPdfSide = 1, kLargestPdfSide = 14400;
// A producer, when not empty, is written into the document's information.
std::string pdf_document(const std::vector<PdfPage>& pages, const std::string& producer = "");

// Checks the size of a picture and writes nothing.
void check_picture_size(int32_t width, int32_t height);
// A side worked out in pixels, rounded, as a size that check_picture_size
// refuses when it is too large or not positive.
int32_t picture_side(double pixels);

}  // namespace engine
