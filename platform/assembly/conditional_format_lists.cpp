// The conditional-format, icon, threshold, validation-rule and error-check
// collections answer their copies and searches from the elements they
// hold, so that a Python list handed to copy_to is filled and a search
// finds what was added.
#include <vector>

#include "list_members.h"

using namespace standin;

namespace {

constexpr char kFormats[] = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_Conditio_8CFAFC79";
constexpr char kIcons[] = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_Conditio_BF1E440F";
constexpr char kValues[] = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_Conditio_5FA928EB";
constexpr char kRules[] = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_Validati_AEB6C9CB";
constexpr char kChecks[] = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_ErrorChe_C0CDD488";

struct Registrar {
    Registrar() {
        std::vector<MemberEntry> entries;
        Lists<kFormats>::add_to(entries);
        Lists<kIcons>::add_to(entries);
        Lists<kValues>::add_to(entries);
        Lists<kRules>::add_to(entries);
        Lists<kChecks>::add_to(entries);
        static std::vector<MemberEntry> kept = std::move(entries);
        register_behaviour(kept.data(), kept.size());
    }
} g_registrar;

}  // namespace
