// A page's paper: a standard size gives its width and height (in inches, as
// a custom size is given) from the table of standard sizes below; a custom
// size reads what custom_paper_size set. A standard size the table lacks is
// refused when its dimensions are read.
#include <cstdint>
#include <utility>

#include "../adapter/engine_objects.h"
#include "../core/logged.h"
#include "../core/stored_numbers.h"
#include "paper_sizes.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

using Setup = api::PageSetup;

constexpr double kInchesPerMm = 1 / 25.4;
constexpr int64_t kCustom = 0;

struct Paper {
    int32_t size;  // its PaperSizeType value
    double width, height;
};
constexpr Paper inches(int32_t size, double width, double height) { return {size, width, height}; }
constexpr Paper mm(int32_t size, double width, double height) {
    return {size, width * kInchesPerMm, height * kInchesPerMm};
}

constexpr Paper kPapers[] = {
    inches(1, 8.5, 11),        inches(2, 8.5, 11),     inches(3, 11, 17),        inches(4, 17, 11),
    inches(5, 8.5, 14),        inches(6, 5.5, 8.5),    inches(7, 7.25, 10.5),    mm(8, 297, 420),
    mm(9, 210, 297),           mm(10, 210, 297),       mm(11, 148, 210),         mm(12, 250, 354),
    mm(13, 182, 257),          inches(14, 8.5, 13),    mm(15, 215, 275),         inches(16, 10, 14),
    inches(17, 11, 17),        inches(18, 8.5, 11),    inches(19, 3.875, 8.875), inches(20, 4.125, 9.5),
    inches(21, 4.5, 10.375),   inches(22, 4.75, 11),   inches(23, 5, 11.5),      inches(24, 17, 22),
    inches(25, 22, 34),        inches(26, 34, 44),     mm(27, 110, 220),         mm(28, 162, 229),
    mm(29, 324, 458),          mm(30, 229, 324),       mm(31, 114, 162),         mm(32, 114, 229),
    mm(33, 250, 353),          mm(34, 176, 250),       mm(35, 176, 125),         mm(36, 110, 230),
    inches(37, 3.875, 7.5),    inches(38, 3.625, 6.5), inches(39, 14.875, 11),   inches(40, 8.5, 12),
    inches(41, 8.5, 13),       mm(42, 250, 353),       mm(43, 100, 148),         inches(44, 9, 11),
    inches(45, 10, 11),        inches(46, 15, 11),     mm(47, 220, 220),         mm(66, 420, 594),
    mm(70, 105, 148),
};

}  // namespace

std::pair<double, double> standin::paper_of(uint64_t setup) {
    const int64_t size = stored_int_or(setup, kept<Setup::get_PaperSize>, Setup::get_PaperSize::initial);
    if (size == kCustom)
        return {stored_double_or(setup, kept<Setup::get_PaperWidth>, 0), stored_double_or(setup, kept<Setup::get_PaperHeight>, 0)};
    for (const Paper& paper : kPapers)
        if (paper.size == size) return {paper.width, paper.height};
    engine::fail(engine::exception_types::kNotSupported, "The stand-in knows no dimensions of this paper size.");
}

namespace {

// The width (0) or height (1) of the page's paper.
template <int Side>
double paper_side(ClrObject* object) {
    return answer(0.0, [&] {
        const std::pair<double, double> paper = paper_of(object->id);
        return Side == 0 ? paper.first : paper.second;
    });
}

const std::vector<Behaviour> kEntries = {
    logged<Setup::get_PaperWidth, paper_side<0>>(),
    logged<Setup::get_PaperHeight, paper_side<1>>(),
};

struct Registrar {
    Registrar() {
        register_behaviour(kEntries);
    }
} g_registrar;

}  // namespace
