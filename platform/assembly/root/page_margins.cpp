/*
 * Builds the engine's margins by passing each side's getter through one template that reads and
 * converts it.
 */
#include "page_margins.h"

#include "../core/logged.h"
#include "../core/stored_numbers.h"
#include "../core/unit_twins.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

using Setup = api::PageSetup;

template <class Getter>
double inches(uint64_t setup) {
    // The getter's initial value, used when nothing is stored, is divided too: 2.54 gives 1.
    return stored_double_or(setup, kept<Getter>, Getter::initial) / units::kCmPerInch;
}

}  // namespace

engine::PageMargins standin::margins_of(uint64_t setup) {
    return {inches<Setup::get_LeftMargin>(setup), inches<Setup::get_TopMargin>(setup),
            inches<Setup::get_RightMargin>(setup), inches<Setup::get_BottomMargin>(setup)};
}
