// The copy and paste options a copy is given: the stand-in copies with the
// switches off and everything pasted, and refuses any other choice before
// the copy changes anything.
#include <string>
#include <utility>

#include "../core/logged.h"
#include "cell_copies.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {


// kind: "Copy" or "Paste".
bool refused(const std::string& kind, const char* name, const char* member) {
    const std::string text = "The stand-in copies with the default " + kind + "Options; it does not do " + kind +
                             "Options." + name + " (" + member + ").";
    raise_exception(engine::exception_types::kNotSupported, text.c_str());
    return true;
}

}  // namespace

const std::vector<std::string>& standin::copy_options_read() {
    using Options = api::CopyOptions;
    static const std::vector<std::string> read = {
        kept<Options::get_KeepMacros>, kept<Options::get_ExtendToAdjacentRange>, kept<Options::get_CopyNames>,
        kept<Options::get_CopyInvalidFormulasAsValues>, kept<Options::get_ColumnCharacterWidth>,
        kept<Options::get_ReferToSheetWithSameName>, kept<Options::get_ReferToDestinationSheet>};
    return read;
}

std::vector<std::string> standin::copy_and_paste_options_read() {
    std::vector<std::string> both = copy_options_read();
    both.insert(both.end(), paste_options_read().begin(), paste_options_read().end());
    return both;
}

bool standin::copy_options_done(ClrHandle options, const char* member) {
    using Options = api::CopyOptions;
    static const std::pair<const char*, const char*> kSwitches[] = {
        {"KeepMacros", kept<Options::get_KeepMacros>},
        {"ExtendToAdjacentRange", kept<Options::get_ExtendToAdjacentRange>},
        {"CopyNames", kept<Options::get_CopyNames>},
        {"CopyInvalidFormulasAsValues", kept<Options::get_CopyInvalidFormulasAsValues>},
        {"ColumnCharacterWidth", kept<Options::get_ColumnCharacterWidth>},
        {"ReferToSheetWithSameName", kept<Options::get_ReferToSheetWithSameName>},
        {"ReferToDestinationSheet", kept<Options::get_ReferToDestinationSheet>},
    };
    const ClrObject* given = options ? peek_object(options) : nullptr;
    for (const auto& [name, property] : kSwitches)
        if (given && get_int(given, property) && refused("Copy", name, member)) return false;
    return true;
}
