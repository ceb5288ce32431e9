// Font sources and the process-wide font settings. A font source keeps what
// it was made from (a path, a folder and its scan flag, a copy of the data,
// which the module lends for the constructor's call only) and reports its
// kind; the settings keep the list of font sources and the substitutes of
// each font, so what a script sets comes back from the getters. Setting a
// font folder, or several, replaces the font sources with one folder source
// each, as .NET does.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../adapter/engine_objects.h"
#include "../core/logged.h"
#include "../generic/facades.h"
#include "keys/elements.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

using Folder = api::FolderFontSource;
constexpr const char* kType = kept<api::FontSourceBase::get_Type>;

// The values of FontSourceType.
constexpr int64_t kFontFile = 0;
constexpr int64_t kFontsFolder = 1;
constexpr int64_t kMemoryFont = 2;

// ---- the sources -------------------------------------------------------------------

// The generated work first (the call log, the new object), then what the
// source keeps and its kind.
template <class Key, class Keep, class... Args>
ClrHandle make_source(int64_t kind, Keep&& keep, Args... args) {
    ClrHandle made = generated<Key>()(args...);
    if (ClrObject* source = peek_object(made)) {  // a new source: what it keeps lives with it
        keep(source);
        set_int(source, kType, kind);
    }
    return made;
}

ClrHandle file_source(const PyStringArg* path) {
    return make_source<api::FileFontSource::ctor_000>(kFontFile,
                       [&](ClrObject* source) { set_string(source, kept<api::FileFontSource::get_FilePath>, path); }, path);
}

ClrHandle folder_source(const PyStringArg* folder, bool scan) {
    return make_source<api::FolderFontSource::ctor_000>(kFontsFolder, [&](ClrObject* source) {
        set_string(source, kept<Folder::get_FolderPath>, folder);
        set_int(source, kept<Folder::get_ScanSubFolders>, scan);
    }, folder, scan);
}

ClrHandle memory_source(const PyBytesArg* data) {
    return make_source<api::MemoryFontSource::ctor_000>(kMemoryFont,
                       [&](ClrObject* source) { set_bytes(source, kept<api::MemoryFontSource::get_FontData>, data); }, data);
}

// A folder source that .NET makes itself, for one folder of a list.
ClrHandle listed_folder(const std::optional<std::u16string>& folder, bool scan) {
    ClrHandle made = construct(Folder::name);
    uint64_t id = object_of(made)->id;
    if (folder) store_text(id, kept<Folder::get_FolderPath>, *folder);
    store_int(id, kept<Folder::get_ScanSubFolders>, scan);
    store_int(id, kType, kFontsFolder);
    return made;
}

// ---- the settings -------------------------------------------------------------------

struct FontSettings {
    std::mutex mutex;
    std::shared_ptr<ArrayData> sources;  // null until set
    std::map<std::u16string, std::shared_ptr<ArrayData>> substitutes;
};
FontSettings& settings() {
    static auto* s = new FontSettings;
    return *s;
}

// A new array over a copy of the kept elements, so that a script changing
// the array it was given changes nothing here; null for none.
ClrHandle copy_out(const std::shared_ptr<ArrayData>& stored) {
    return stored ? new_array_handle(std::make_shared<ArrayData>(*stored)) : nullptr;
}

void replace_sources(std::shared_ptr<ArrayData> sources) {
    {
        std::lock_guard<std::mutex> lock(settings().mutex);
        std::swap(settings().sources, sources);
    }
    // The old elements release their handles here, outside the lock.
}

// The font name a lookup keys by; false with ArgumentNullException raised
// for a null name.
bool font_key(const PyStringArg* name, std::u16string& key) {
    std::string text;
    if (!require_text(name, "originalFontName", text)) return false;
    key = to_utf16(text);
    return true;
}

void set_font_sources(const VariantArg* sources) {
    std::shared_ptr<ArrayData> read;
    if (read_typed_array(sources, api::elements::FontSourceBase, read)) replace_sources(std::move(read));
}

ClrHandle get_font_sources() {
    std::lock_guard<std::mutex> lock(settings().mutex);
    return copy_out(settings().sources);
}

// One folder source per folder, in their order; a null folder makes a
// source with no path.
void use_folders(const std::vector<std::optional<std::u16string>>& folders, bool recursive) {
    const GenericElement* element = generic_element(api::elements::FontSourceBase);
    auto sources = std::make_shared<ArrayData>();
    sources->element = element;
    for (const auto& folder : folders) {
        Slot slot;
        slot.handle = listed_folder(folder, recursive);
        sources->items.push_back(std::move(slot));
    }
    replace_sources(std::move(sources));
}

void set_font_folder(const PyStringArg* folder, bool recursive) {
    std::optional<std::string> text = text_of(folder);
    use_folders({text ? std::optional<std::u16string>(to_utf16(*text)) : std::nullopt}, recursive);
}

void set_font_folders(const VariantArg* folders, bool recursive) {
    std::shared_ptr<ArrayData> read;
    if (!read_typed_array(folders, api::elements::String, read)) return;
    if (!read) {
        raise_exception(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'fontFolders')");
        return;
    }
    std::vector<std::optional<std::u16string>> texts;
    for (const Slot& slot : read->items)
        texts.push_back(slot.null_text ? std::nullopt : std::optional<std::u16string>(slot.text));
    use_folders(texts, recursive);
}

// A null list of substitutes forgets the font's substitutes.
void set_font_substitutes(const PyStringArg* name, const VariantArg* substitutes) {
    std::u16string key;
    std::shared_ptr<ArrayData> read;
    if (!font_key(name, key) || !read_typed_array(substitutes, api::elements::String, read)) return;
    std::lock_guard<std::mutex> lock(settings().mutex);
    if (read)
        settings().substitutes[key] = std::move(read);
    else
        settings().substitutes.erase(key);
}

ClrHandle get_font_substitutes(const PyStringArg* name) {
    std::u16string key;
    if (!font_key(name, key)) return nullptr;
    std::lock_guard<std::mutex> lock(settings().mutex);
    auto found = settings().substitutes.find(key);
    return found == settings().substitutes.end() ? nullptr : copy_out(found->second);
}

const std::vector<Behaviour> kEntries = {
    override<api::FileFontSource::ctor_000>(file_source),
    override<api::FolderFontSource::ctor_000>(folder_source),
    override<api::MemoryFontSource::ctor_000>(memory_source),
    logged<api::FontConfigs::SetFontSubstitutes_000, set_font_substitutes>(),
    logged<api::FontConfigs::GetFontSubstitutes_000, get_font_substitutes>(),
    logged<api::FontConfigs::SetFontFolder_000, set_font_folder>(),
    logged<api::FontConfigs::SetFontFolders_000, set_font_folders>(),
    logged<api::FontConfigs::SetFontSources_000, set_font_sources>(),
    logged<api::FontConfigs::GetFontSources_000, get_font_sources>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
