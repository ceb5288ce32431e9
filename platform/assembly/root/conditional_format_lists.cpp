// The conditional-format, icon, threshold, validation-rule, error-check,
// differential-format, custom-filter and referred-area collections answer
// their copies and searches from the elements they hold, so that a Python
// list handed to copy_to is filled and a search finds what was added; a
// sheet's rules stand in its lists only.
#include <vector>

#include "../core/list_members.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {


struct Registrar {
    Registrar() {
        std::vector<Behaviour> entries;
        Lists<api::ConditionalFormattingCollection>::add_to(entries);
        Lists<api::ConditionalFormattingIconCollection>::add_to(entries);
        Lists<api::ConditionalFormattingValueCollection>::add_to(entries);
        Lists<api::ValidationCollection>::add_to(entries);
        Lists<api::ErrorCheckOptionCollection>::add_to(entries);
        Lists<api::DxfCollection>::add_to(entries);
        Lists<api::CustomFilterCollection>::add_to(entries);
        Lists<api::ReferredAreaCollection>::add_to(entries);
        register_behaviour(entries);
        // A sheet's rules stand on its cells: one rule in two lists would be
        // moved by either sheet's edits.
        register_admission(api::ConditionalFormattingCollection::name, nullptr);
        register_admission(api::ValidationCollection::name, nullptr);
    }
} g_registrar;

}  // namespace
