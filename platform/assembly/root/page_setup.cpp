// A page setup's headers and footers, held for real: the script of each kind
// and section comes back as it was set, a picture put into a section is the
// one read from it, a script parses into its commands, and the paper and
// fit-to-pages calls set the properties they name; the zoom keeps the
// sheet's limits. Sections are 0 (left), 1 (centre) and 2 (right).
#include "page_setup.h"

#include <iterator>
#include <string>

#include "../adapter/engine_objects.h"
#include "../core/logged.h"
#include "../core/private_slots.h"
#include "../generic/facades.h"
#include "keys/elements.h"
#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_drawing.h"

using namespace standin;

namespace {

using Setup = api::PageSetup;
constexpr const char* kCommandType = api::HeaderFooterCommand::name;
constexpr const char* kPictureType = api::Drawing::Picture::name;
constexpr const char* kKinds[] = {"Header", "Footer", "EvenHeader", "EvenFooter", "FirstPageHeader", "FirstPageFooter"};
// The member that sets each kind's script.
constexpr const char* kSetters[] = {"SetHeader",     "SetFooter",          "SetEvenHeader",
                                    "SetEvenFooter", "SetFirstPageHeader", "SetFirstPageFooter"};

bool check_section(int32_t section) {
    if (section >= 0 && section <= 2) return true;
    raise_exception(engine::exception_types::kArgumentOutOfRange, "A header or footer section is 0, 1 or 2.");
    return false;
}

// The scripts and pictures of the headers and footers, one per kind and section.
constexpr PrivateSlot kScript("Script");
constexpr PrivateSlot kPicture("Picture");

std::string script_key(const char* kind, int32_t section) {
    return keyed_slot(kScript, std::string(kind) + "[" + std::to_string(section) + "]");
}

// A section's script is held to what a spreadsheet's header or footer holds,
// wherever a script comes in; false with the refusal raised.
// Measured where the script keeps it, so that a refused one costs the limit.
bool script_held(const PyStringArg* script) {
    return answer(false, [&] {
        engine::check_text_length(engine::limits::kHeaderFooterLength, lent(script), "A header or footer", "script");
        return true;
    });
}

// ---- scripts; `Kind` is its header or footer in kKinds
template <int Kind>
void set_script(ClrObject* object, int32_t section, const PyStringArg* script) {
    if (check_section(section) && script_held(script))
        set_string(object, script_key(kKinds[Kind], section).c_str(), script);
}

template <int Kind>
ClrPyObject get_script(ClrObject* object, int32_t section) {
    if (!check_section(section)) return nullptr;
    return get_string(object, script_key(kKinds[Kind], section).c_str());
}

// ---- pictures, one per page kind, header or footer, and section
std::string picture_key(bool first, bool even, bool header, int32_t section) {
    return keyed_slot(kPicture, std::string("[") + (first ? "first," : "") + (even ? "even," : "") +
                                    (header ? "header," : "footer,") + std::to_string(section) + "]");
}

ClrHandle put_picture(ClrObject* object, bool first, bool even, bool header, int32_t section, const PyBytesArg* data) {
    if (!check_section(section)) return nullptr;
    std::string key = picture_key(first, even, header, section);
    // No data takes the section's picture away.
    if (!data || data->length < 0) {
        set_child(object, key.c_str(), nullptr);
        store_int(object->id, key.c_str(), 0);
        return nullptr;
    }
    ClrHandle picture = construct(kPictureType);
    set_bytes(object_of(picture), kept<api::Drawing::Picture::get_Data>, data);
    set_child(object, key.c_str(), picture);
    store_int(object->id, key.c_str(), 1);
    return picture;
}

ClrHandle find_picture(ClrObject* object, bool first, bool even, bool header, int32_t section) {
    if (!check_section(section)) return nullptr;
    std::string key = picture_key(first, even, header, section);
    if (!stored_int(object->id, key.c_str())) return nullptr;
    return get_child(object, key.c_str(), kPictureType);
}

ClrHandle get_picture_000(ClrObject* object, bool header, int32_t section) {
    return find_picture(object, false, false, header, section);
}
ClrHandle set_header_picture(ClrObject* object, int32_t section, const PyBytesArg* data) {
    return put_picture(object, false, false, true, section, data);
}
ClrHandle set_footer_picture(ClrObject* object, int32_t section, const PyBytesArg* data) {
    return put_picture(object, false, false, false, section, data);
}

void clear_header_footer(ClrObject* object) {
    const PyStringArg no_text{-1, 1, nullptr};
    for (int32_t section = 0; section <= 2; ++section) {
        for (const char* kind : kKinds) set_string(object, script_key(kind, section).c_str(), &no_text);
        for (int page = 0; page < 3; ++page)
            for (bool header : {true, false}) put_picture(object, page == 1, page == 2, header, section, nullptr);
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
    set_int(object, kept<api::HeaderFooterCommand::get_Type>, type);
    set_child(object, kept<api::HeaderFooterCommand::get_Font>, nullptr);
    if (text) store_text(object->id, kept<api::HeaderFooterCommand::get_Text>, to_utf16(*text));
    return command;
}

ClrHandle get_commands(ClrObject*, const PyStringArg* script) {
    if (!script_held(script)) return nullptr;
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
            raise_exception(engine::exception_types::kNotSupported,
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
void set_fit_to_pages(ClrObject* object, int32_t wide, int32_t tall) {
    set_int(object, kept<Setup::get_FitToPagesWide>, wide);
    set_int(object, kept<Setup::get_FitToPagesTall>, tall);
}

// The printed page scales within the same limits as the sheet's own zoom.
void set_zoom(ClrObject* object, int32_t zoom) {
    if (!engine::limits::kZoom.holds(zoom))
        return raise_exception(engine::exception_types::kArgumentOutOfRange,
                               engine::outside_limit(engine::limits::kZoom, zoom).c_str());
    set_int(object, kept<Setup::get_Zoom>, zoom);
}

void custom_paper_size(ClrObject* object, double width, double height) {
    if (!(width > 0) || !(height > 0)) {
        raise_exception(engine::exception_types::kArgumentOutOfRange, "A paper's width and height are above 0.");
        return;
    }
    set_double(object, kept<Setup::get_PaperWidth>, width);
    set_double(object, kept<Setup::get_PaperHeight>, height);
    set_int(object, kept<Setup::get_PaperSize>, 0);  // CUSTOM
}

}  // namespace

const char* standin::shown_header_or_footer(uint64_t setup) {
    for (int32_t section = 0; section <= 2 && setup; ++section) {
        for (size_t kind = 0; kind < std::size(kKinds); ++kind) {
            const std::optional<std::u16string> script = stored_text(setup, script_key(kKinds[kind], section).c_str());
            if (script && !script->empty()) return kSetters[kind];
        }
        for (int page = 0; page < 3; ++page)
            for (bool header : {true, false})
                if (stored_int(setup, picture_key(page == 1, page == 2, header, section).c_str()))
                    return page ? "SetPicture" : header ? "SetHeaderPicture" : "SetFooterPicture";
    }
    return nullptr;
}

namespace {

const std::vector<Behaviour> kEntries = {
    logged<api::PageSetup::GetPicture_000, get_picture_000>(),
    logged<api::PageSetup::GetPicture_001, find_picture>(),
    logged<api::PageSetup::SetFitToPages_000, set_fit_to_pages>(),
    logged<Setup::set_Zoom, set_zoom>(),
    logged<api::PageSetup::CustomPaperSize_000, custom_paper_size>(),
    logged<api::PageSetup::ClearHeaderFooter_000, clear_header_footer>(),
    logged<api::PageSetup::GetCommands_000, get_commands>(),
    logged<Setup::SetHeader_000, set_script<0>>(),
    logged<Setup::GetHeader_000, get_script<0>>(),
    logged<Setup::SetFooter_000, set_script<1>>(),
    logged<Setup::GetFooter_000, get_script<1>>(),
    logged<Setup::SetEvenHeader_000, set_script<2>>(),
    logged<Setup::GetEvenHeader_000, get_script<2>>(),
    logged<Setup::SetEvenFooter_000, set_script<3>>(),
    logged<Setup::GetEvenFooter_000, get_script<3>>(),
    logged<Setup::SetFirstPageHeader_000, set_script<4>>(),
    logged<Setup::GetFirstPageHeader_000, get_script<4>>(),
    logged<Setup::SetFirstPageFooter_000, set_script<5>>(),
    logged<Setup::GetFirstPageFooter_000, get_script<5>>(),
    logged<api::PageSetup::SetHeaderPicture_000, set_header_picture>(),
    logged<api::PageSetup::SetFooterPicture_000, set_footer_picture>(),
    logged<api::PageSetup::SetPicture_000, put_picture>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
