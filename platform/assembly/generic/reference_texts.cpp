// The declared reference texts, registered once at load and never changed.
#include "reference_texts.h"

#include <algorithm>
#include <cstring>

namespace standin {

namespace {
// Read from exit-time destructors, so never destroyed.
std::vector<ReferenceText>& declared() {
    static auto* texts = new std::vector<ReferenceText>;
    return *texts;
}
std::vector<ReferenceText>& by_property() {
    static auto* texts = new std::vector<ReferenceText>;
    return *texts;
}
}  // namespace

void register_reference_texts(const ReferenceText* texts, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (!*texts[i].type) continue;
        declared().push_back(texts[i]);
        const auto same = [&](const ReferenceText& earlier) { return std::strcmp(earlier.property, texts[i].property) == 0; };
        if (std::none_of(by_property().begin(), by_property().end(), same)) by_property().push_back(texts[i]);
    }
}

const std::vector<ReferenceText>& reference_properties() { return by_property(); }

std::vector<ReferenceText> reference_texts_of(const std::string& type) {
    std::vector<ReferenceText> out;
    for (const ReferenceText& text : declared())
        if (type == text.type) out.push_back(text);
    return out;
}

bool names_cells(const ReferenceText& declared, const std::u16string& text) {
    return !text.empty() && (declared.form != ReferenceForm::named_block || text.front() == u'=');
}

}  // namespace standin
