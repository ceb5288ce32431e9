// A page setup's headers and footers, held for real: the script of each kind
// and section comes back as it was set, a picture put into a section is the
// one read from it, a script parses into its commands, and the paper and
// fit-to-pages calls set the properties they name. Sections are 0 (left),
// 1 (centre) and 2 (right).
#include <string>

#include "../adapter/engine_objects.h"
#include "../generic/elements.h"
#include "keys/elements.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

using Setup = api::PageSetup;
constexpr const char* kPageSetup = Setup::delegate;
constexpr const char* kCommandType = "Zorvex.Velto.HeaderFooterCommand";
constexpr const char* kPictureType = "Zorvex.Velto.Drawing.Picture";
constexpr const char* kKinds[] = {"Header", "Footer", "EvenHeader", "EvenFooter", "FirstPageHeader", "FirstPageFooter"};

bool check_section(int32_t section) {
    if (section >= 0 && section <= 2) return true;
    raise_exception("System.ArgumentOutOfRangeException", "A header or footer section is 0, 1 or 2.");
    return false;
}

std::string script_key(const char* kind, int32_t section) { return std::string(kind) + "[" + std::to_string(section) + "]"; }

// ---- scripts; `Key` is the entry point, `Kind` its header or footer in kKinds
template <class Key, int Kind>
void set_script(ClrHandle self, int32_t section, const PyStringArg* script) {
    if (announce(kPageSetup, Key::member, self, section, script)) return;
    ClrObject* object = require_object(self);
    if (object && check_section(section)) set_string(object, script_key(kKinds[Kind], section).c_str(), script);
}

template <class Key, int Kind>
ClrPyObject get_script(ClrHandle self, int32_t section) {
    if (announce(kPageSetup, Key::member, self, section)) return nullptr;
    ClrObject* object = require_object(self);
    if (!object || !check_section(section)) return nullptr;
    return get_string(object, script_key(kKinds[Kind], section).c_str());
}

// ---- pictures, one per page kind, header or footer, and section
std::string picture_key(bool first, bool even, bool header, int32_t section) {
    return std::string("Picture[") + (first ? "first," : "") + (even ? "even," : "") + (header ? "header," : "footer,") +
           std::to_string(section) + "]";
}

ClrHandle put_picture(ClrHandle self, bool first, bool even, bool header, int32_t section, const PyBytesArg* data) {
    ClrObject* object = require_object(self);
    if (!object || !check_section(section)) return nullptr;
    std::string key = picture_key(first, even, header, section);
    // No data takes the section's picture away.
    if (!data || data->length < 0) {
        set_child(object, key.c_str(), nullptr);
        store_int(object->id, key.c_str(), 0);
        return nullptr;
    }
    ClrHandle picture = construct(kPictureType);
    set_bytes(object_of(picture), "Data", data);
    set_child(object, key.c_str(), picture);
    store_int(object->id, key.c_str(), 1);
    return picture;
}

ClrHandle find_picture(ClrHandle self, bool first, bool even, bool header, int32_t section) {
    ClrObject* object = require_object(self);
    if (!object || !check_section(section)) return nullptr;
    std::string key = picture_key(first, even, header, section);
    if (!stored_int(object->id, key.c_str())) return nullptr;
    return get_child(object, key.c_str(), kPictureType);
}

ClrHandle get_picture_000(ClrHandle self, bool header, int32_t section) {
    if (announce(kPageSetup, api::PageSetup::GetPicture_000::member, self, header, section)) return nullptr;
    return find_picture(self, false, false, header, section);
}
ClrHandle get_picture_001(ClrHandle self, bool first, bool even, bool header, int32_t section) {
    if (announce(kPageSetup, api::PageSetup::GetPicture_001::member, self, first, even, header, section)) return nullptr;
    return find_picture(self, first, even, header, section);
}
ClrHandle set_header_picture(ClrHandle self, int32_t section, const PyBytesArg* data) {
    if (announce(kPageSetup, api::PageSetup::SetHeaderPicture_000::member, self, section, data)) return nullptr;
    return put_picture(self, false, false, true, section, data);
}
ClrHandle set_footer_picture(ClrHandle self, int32_t section, const PyBytesArg* data) {
    if (announce(kPageSetup, api::PageSetup::SetFooterPicture_000::member, self, section, data)) return nullptr;
    return put_picture(self, false, false, false, section, data);
}
ClrHandle set_picture(ClrHandle self, bool first, bool even, bool header, int32_t section, const PyBytesArg* data) {
    if (announce(kPageSetup, api::PageSetup::SetPicture_000::member, self, first, even, header, section, data)) return nullptr;
    return put_picture(self, first, even, header, section, data);
}

void clear_header_footer(ClrHandle self) {
    if (announce(kPageSetup, api::PageSetup::ClearHeaderFooter_000::member, self)) return;
    ClrObject* object = require_object(self);
    if (!object) return;
    const PyStringArg no_text{-1, 1, nullptr};
    for (int32_t section = 0; section <= 2; ++section) {
        for (const char* kind : kKinds) set_string(object, script_key(kind, section).c_str(), &no_text);
        for (int page = 0; page < 3; ++page)
            for (bool header : {true, false}) put_picture(self, page == 1, page == 2, header, section, nullptr);
    }
}

// ---- the commands of a script
// The page, date, sheet and file codes and "&&"; font codes (a font name,
// a size, bold and the like) the stand-in does not read, and says so.
int32_t command_of(char code) {
    switch (code) {
    case 'P': return 1;
    case 'N': return 2;
    case 'D': return 3;
    case 'T': return 4;
    case 'A': return 5;
    case 'F': return 6;
    case 'Z': return 7;
    case 'G': return 8;
    default: return -1;
    }
}

ClrHandle new_command(int32_t type, const std::string* text) {
    ClrHandle command = construct(kCommandType);
    ClrObject* object = object_of(command);
    set_int(object, "Type", type);
    set_child(object, "Font", nullptr);
    if (text) store_text(object->id, "Text", to_utf16(*text));
    return command;
}

ClrHandle get_commands(ClrHandle self, const PyStringArg* script) {
    if (announce(kPageSetup, api::PageSetup::GetCommands_000::member, self, script)) return nullptr;
    if (!require_object(self)) return nullptr;
    std::optional<std::string> text = text_of(script);
    if (!text) return nullptr;
    std::vector<ClrHandle> commands;
    std::string run;
    auto end_run = [&] {
        if (!run.empty()) commands.push_back(new_command(0, &run));
        run.clear();
    };
    for (size_t i = 0; i < text->size(); ++i) {
        char c = (*text)[i];
        if (c != '&') {
            run += c;
            continue;
        }
        char code = i + 1 < text->size() ? (*text)[++i] : '\0';
        if (code == '&') {
            run += '&';
            continue;
        }
        int32_t type = command_of(code);
        if (type < 0) {
            for (ClrHandle h : commands) free_handle(h);
            raise_exception("System.NotSupportedException",
                            "The stand-in reads only the page, date, time, sheet, file and picture codes of a script.");
            return nullptr;
        }
        end_run();
        commands.push_back(new_command(type, nullptr));
    }
    end_run();
    ClrHandle array = new_typed_array(*generic_element(api::elements::HeaderFooterCommand), commands.size());
    auto& items = static_cast<TypedArray*>(object_of(array))->data->items;
    for (size_t i = 0; i < commands.size(); ++i) items[i].handle = commands[i];  // the array owns them now
    return array;
}

// ---- paper and scaling
void set_fit_to_pages(ClrHandle self, int32_t wide, int32_t tall) {
    if (announce(kPageSetup, api::PageSetup::SetFitToPages_000::member, self, wide, tall)) return;
    ClrObject* object = require_object(self);
    if (!object) return;
    set_int(object, "FitToPagesWide", wide);
    set_int(object, "FitToPagesTall", tall);
}

void custom_paper_size(ClrHandle self, double width, double height) {
    if (announce(kPageSetup, api::PageSetup::CustomPaperSize_000::member, self, width, height)) return;
    ClrObject* object = require_object(self);
    if (!object) return;
    if (!(width > 0) || !(height > 0)) {
        raise_exception("System.ArgumentOutOfRangeException", "A paper's width and height are above 0.");
        return;
    }
    set_double(object, "PaperWidth", width);
    set_double(object, "PaperHeight", height);
    set_int(object, "PaperSize", 0);  // CUSTOM
}

const Behaviour kEntries[] = {
    override<api::PageSetup::GetPicture_000>(get_picture_000),
    override<api::PageSetup::GetPicture_001>(get_picture_001),
    override<api::PageSetup::SetFitToPages_000>(set_fit_to_pages),
    override<api::PageSetup::CustomPaperSize_000>(custom_paper_size),
    override<api::PageSetup::ClearHeaderFooter_000>(clear_header_footer),
    override<api::PageSetup::GetCommands_000>(get_commands),
    override<Setup::SetHeader_000>(set_script<Setup::SetHeader_000, 0>),
    override<Setup::GetHeader_000>(get_script<Setup::GetHeader_000, 0>),
    override<Setup::SetFooter_000>(set_script<Setup::SetFooter_000, 1>),
    override<Setup::GetFooter_000>(get_script<Setup::GetFooter_000, 1>),
    override<Setup::SetEvenHeader_000>(set_script<Setup::SetEvenHeader_000, 2>),
    override<Setup::GetEvenHeader_000>(get_script<Setup::GetEvenHeader_000, 2>),
    override<Setup::SetEvenFooter_000>(set_script<Setup::SetEvenFooter_000, 3>),
    override<Setup::GetEvenFooter_000>(get_script<Setup::GetEvenFooter_000, 3>),
    override<Setup::SetFirstPageHeader_000>(set_script<Setup::SetFirstPageHeader_000, 4>),
    override<Setup::GetFirstPageHeader_000>(get_script<Setup::GetFirstPageHeader_000, 4>),
    override<Setup::SetFirstPageFooter_000>(set_script<Setup::SetFirstPageFooter_000, 5>),
    override<Setup::GetFirstPageFooter_000>(get_script<Setup::GetFirstPageFooter_000, 5>),
    override<api::PageSetup::SetHeaderPicture_000>(set_header_picture),
    override<api::PageSetup::SetFooterPicture_000>(set_footer_picture),
    override<api::PageSetup::SetPicture_000>(set_picture),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries, sizeof kEntries / sizeof kEntries[0]); }
} g_registrar;

}  // namespace
