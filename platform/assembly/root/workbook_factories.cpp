// The workbook's factories of new objects that belong to nothing yet: a new
// colour with default settings is what .NET hands out, so the fallback answer
// is its behaviour (a new style is root/workbook_styles.cpp's).
#include "../core/behaviour.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

const std::vector<Behaviour> kEntries = {
    fallback_answer<api::Workbook::CreateVevadColor_000>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
