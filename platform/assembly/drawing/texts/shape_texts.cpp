// Shape text: a text body holds a real text, which its text operations
// change, which its paragraphs are the lines of and which its shape's text
// reads and writes; a bullet's value is an
// object of the kind its type names; tab stop collections add real stops.
#include <map>
#include <mutex>
#include <utility>

#include "../../core/list_members.h"
#include "../../core/logged.h"
#include "../../core/private_slots.h"
#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_drawing.h"
#include "keys/zorvex_velto_drawing_texts.h"

using namespace standin;

namespace {

constexpr char kRunNames[] = "text runs";
constexpr char kStopNames[] = "tab stops";
// A bullet's value of each kind it has had.
constexpr PrivateSlot kBulletValue("BulletValue");

constexpr int32_t kTextParagraphNode = 1;

// ---- the text of a body -------------------------------------------------------------

std::u16string text_of_body(uint64_t body) { return stored_text(body, kept<api::Drawing::Texts::FontSettingCollection::get_Text>).value_or(std::u16string()); }

std::u16string units(const PyStringArg* value) {
    std::optional<std::string> text = text_of(value);
    return text ? to_utf16(*text) : std::u16string();
}

// The longest text the stand-in keeps: a text that appends itself again
// and again would otherwise double until memory runs out.
constexpr size_t kLongestText = size_t(1) << 16;

// Runs `edit` on the body's text and keeps what it leaves.
template <class Edit>
void edit_text(ClrObject* body, Edit&& edit) {
    answer_void([&] {
        std::u16string text = text_of_body(body->id);
        edit(text);
        if (text.size() > kLongestText)
            engine::fail(engine::exception_types::kNotSupported, "The stand-in keeps texts of at most " +
                                                             std::to_string(kLongestText) + " characters.");
        store_text(body->id, kept<api::Drawing::Texts::FontSettingCollection::set_Text>, text);
    });
}

// The shape's text is its body's.
template <class R, class F>
R on_body(ClrObject* shape, F&& f) {
    ClrHandle body = get_child(shape, kept<api::Drawing::Shape::get_TextBody>, api::Drawing::Texts::FontSettingCollection::name);
    if (!body) return R();
    R done = f(object_of(body));
    free_handle(body);
    return done;
}
ClrPyObject shape_text(ClrObject* shape) {
    return on_body<ClrPyObject>(shape, [](ClrObject* body) { return get_string(body, kept<api::Drawing::Texts::FontSettingCollection::get_Text>); });
}
void set_shape_text(ClrObject* shape, const PyStringArg* value) {
    on_body<int>(shape, [&](ClrObject* body) {
        set_string(body, kept<api::Drawing::Texts::FontSettingCollection::set_Text>, value);
        return 0;
    });
}

void check_span(const std::u16string& text, int32_t index, int32_t count) {
    if (index < 0 || size_t(index) > text.size()) engine::fail_out_of_range("index", engine::kOutsideValidValues);
    if (count < 0 || size_t(count) > text.size() - size_t(index))
        engine::fail_out_of_range("count", engine::kOutsideValidValues);
}

void replace_span(ClrObject* body, int32_t index, int32_t count, const PyStringArg* with) {
    edit_text(body, [&](std::u16string& text) {
        check_span(text, index, count);
        text.replace(size_t(index), size_t(count), units(with));
    });
}

void replace_all(ClrObject* body, const PyStringArg* old_value, const PyStringArg* new_value) {
    edit_text(body, [&](std::u16string& text) {
        if (!text_of(old_value))
            engine::fail(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'oldValue')");
        std::u16string from = units(old_value), to = units(new_value);
        if (from.empty())
            engine::fail(engine::exception_types::kArgument, "String cannot be of zero length. (Parameter 'oldValue')");
        for (size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    });
}

void append_text(ClrObject* body, const PyStringArg* more) {
    edit_text(body, [&](std::u16string& text) { text += units(more); });
}

void insert_text(ClrObject* body, int32_t index, const PyStringArg* more) {
    edit_text(body, [&](std::u16string& text) {
        check_span(text, index, 0);
        text.insert(size_t(index), units(more));
    });
}

void delete_text(ClrObject* body, int32_t index, int32_t count) {
    edit_text(body, [&](std::u16string& text) {
        check_span(text, index, count);
        text.erase(size_t(index), size_t(count));
    });
}

// ---- paragraphs: the lines of the text ----------------------------------------------

struct ParagraphState {
    std::mutex mutex;
    std::map<uint64_t, uint64_t> body_of;                       // by paragraph collection
    std::map<std::pair<uint64_t, size_t>, uint64_t> paragraph;  // by body and position
};
ParagraphState& paragraphs() {
    static auto* state = new ParagraphState;
    return *state;
}

// Where each line of the text starts and how long it is; no text, no lines.
std::vector<std::pair<int32_t, int32_t>> lines_of(const std::u16string& text) {
    std::vector<std::pair<int32_t, int32_t>> lines;
    if (text.empty()) return lines;
    size_t start = 0;
    for (size_t end; (end = text.find(u'\n', start)) != std::u16string::npos; start = end + 1)
        lines.emplace_back(int32_t(start), int32_t(end - start));
    lines.emplace_back(int32_t(start), int32_t(text.size() - start));
    return lines;
}

// The paragraphs of a body as they stand now: each position keeps its
// identity, and its start and length follow the text.
struct Paragraphs {
    uint64_t body;
    std::vector<std::pair<int32_t, int32_t>> lines;
    explicit Paragraphs(uint64_t b) : body(b), lines(lines_of(text_of_body(b))) {}
    size_t size() const { return lines.size(); }
    ClrHandle operator()(int32_t i) const {
        uint64_t id;
        {
            std::lock_guard<std::mutex> lock(paragraphs().mutex);
            uint64_t& slot = paragraphs().paragraph[{body, size_t(i)}];
            if (!slot) slot = new_identity(api::Drawing::Texts::TextParagraph::name);
            id = slot;
        }
        store_int(id, kept<api::FontSetting::get_StartIndex>, lines[size_t(i)].first);
        store_int(id, kept<api::FontSetting::get_Length>, lines[size_t(i)].second);
        store_int(id, kept<api::Drawing::Texts::TextParagraph::get_Type>, kTextParagraphNode);
        return handle_to(id, api::Drawing::Texts::TextParagraph::name);
    }
};

void enumerate(uint64_t body, CollectionOutRecord* out) {
    auto* enumerator = new InteropEnumerator({});
    enumerator->source = std::make_shared<ElementsSource<Paragraphs>>(Paragraphs(body));
    *out = CollectionOutRecord{0, 0, {new_handle(enumerator), 0}};
}

ClrHandle body_paragraphs(ClrObject* body) {
    ClrHandle collection = get_child(body, kept<api::Drawing::Texts::FontSettingCollection::get_TextParagraphs>, api::Drawing::Texts::TextParagraphCollection::name);
    std::lock_guard<std::mutex> lock(paragraphs().mutex);
    paragraphs().body_of[object_of(collection)->id] = body->id;
    return collection;
}

void body_paragraph_enumerator(ClrObject* body, CollectionOutRecord* out) { enumerate(body->id, out); }

// The body a paragraph collection belongs to; a collection made on its own
// (through a cast, say) stands for an empty text.
uint64_t body_of(const ClrObject* collection) {
    std::lock_guard<std::mutex> lock(paragraphs().mutex);
    auto found = paragraphs().body_of.find(collection->id);
    return found == paragraphs().body_of.end() ? 0 : found->second;
}

int32_t paragraph_count(ClrObject* collection) { return int32_t(Paragraphs(body_of(collection)).size()); }

// Past either end is status 2, which ends the old sequence protocol's walk.
int32_t paragraph_item(ClrObject* collection, int32_t index, ClrHandle* element) {
    Paragraphs all(body_of(collection));
    if (index < 0 || size_t(index) >= all.size()) return 2;
    *element = all(index);
    return 0;
}

void paragraph_enumerator(ClrObject* collection, CollectionOutRecord* out) { enumerate(body_of(collection), out); }

// ---- bullets -----------------------------------------------------------------------------

// The kind classes by BulletType value.
const char* const kKinds[] = {api::Drawing::Texts::NoneBulletValue::name, api::Drawing::Texts::CharacterBulletValue::name,
                              api::Drawing::Texts::PictureBulletValue::name, api::Drawing::Texts::AutoNumberedBulletValue::name};

// One value per kind a bullet has had, so that what was set on the value
// of a kind is there again when the bullet comes back to it.
ClrHandle bullet_value(ClrObject* bullet) {
    int64_t kind = get_int(bullet, kept<api::Drawing::Texts::Bullet::get_Type>);
    if (kind < 0 || kind > 3) {
        raise_exception(engine::exception_types::kInvalidOperation, "The bullet has a type of no kind.");
        return nullptr;
    }
    // Kept under the kind's class name, without its namespace.
    std::string type = kKinds[kind];
    std::string property = keyed_slot(kBulletValue, type.substr(type.rfind('.') + 1));
    ClrHandle value = get_child(bullet, property.c_str(), type.c_str());
    set_int(object_of(value), kept<api::Drawing::Texts::BulletValue::get_Type>, kind);
    return value;
}

// A kind made on its own reports its kind.
template <class T, int32_t Kind>
ClrHandle make_kind() {
    ClrHandle value = construct(T::name);
    set_int(object_of(value), kept<api::Drawing::Texts::BulletValue::get_Type>, Kind);
    return value;
}

// ---- tab stops ---------------------------------------------------------------------------

int32_t add_stop(ElementList& list, int32_t alignment, double position) {
    return append_constructed(list, api::Drawing::Texts::TextTabStop::name, [&](ClrObject* stop) {
        set_int(stop, kept<api::Drawing::Texts::TextTabStop::set_TabAlignment>, alignment);
        set_double(stop, kept<api::Drawing::Texts::TextTabStop::set_TabPosition>, position);
    });
}

struct Registrar {
    Registrar() {
        std::vector<Behaviour> entries = {
            logged<api::Drawing::Shape::get_Text, shape_text>(),
            logged<api::Drawing::Shape::set_Text, set_shape_text>(),
            logged<api::Drawing::Texts::FontSettingCollection::Replace_000, replace_span>(),
            logged<api::Drawing::Texts::FontSettingCollection::Replace_001, replace_all>(),
            logged<api::Drawing::Texts::FontSettingCollection::AppendText_000, append_text>(),
            logged<api::Drawing::Texts::FontSettingCollection::InsertText_000, insert_text>(),
            logged<api::Drawing::Texts::FontSettingCollection::DeleteText_000, delete_text>(),
            logged<api::Drawing::Texts::FontSettingCollection::get_TextParagraphs, body_paragraphs>(),
            logged<api::Drawing::Texts::FontSettingCollection::GetParagraphEnumerator_000, body_paragraph_enumerator>(),
            logged<api::Drawing::Texts::TextParagraphCollection::get_Count, paragraph_count>(),
            logged<api::Drawing::Texts::TextParagraphCollection::btp_SqGetItem, paragraph_item, 1>(),
            logged<api::Drawing::Texts::TextParagraphCollection::GetEnumerator_000, paragraph_enumerator>(),
            logged<api::Drawing::Texts::Bullet::get_BulletValue, bullet_value>(),
            logged<api::Drawing::Texts::NoneBulletValue::ctor_000, make_kind<api::Drawing::Texts::NoneBulletValue, 0>>(),
            logged<api::Drawing::Texts::CharacterBulletValue::ctor_000, make_kind<api::Drawing::Texts::CharacterBulletValue, 1>>(),
            logged<api::Drawing::Texts::PictureBulletValue::ctor_000, make_kind<api::Drawing::Texts::PictureBulletValue, 2>>(),
            logged<api::Drawing::Texts::AutoNumberedBulletValue::ctor_000, make_kind<api::Drawing::Texts::AutoNumberedBulletValue, 3>>(),
            logged<api::Drawing::Texts::TextTabStopCollection::Add_000, add_stop>(),
        };
        list_members::Family<api::Drawing::Texts::FontSettingCollection, kRunNames>::add_entries(entries);
        list_members::Family<api::Drawing::Texts::TextTabStopCollection, kStopNames>::add_entries(entries);
        register_behaviour(entries);
    }
} g_registrar;

}  // namespace
