// The declared reference texts, registered once at load and never changed.
#include "reference_texts.h"

namespace standin {

namespace {
std::vector<ReferenceText>& declared() {
    static auto* texts = new std::vector<ReferenceText>;  // read from exit-time destructors
    return *texts;
}
}  // namespace

void register_reference_texts(const ReferenceText* texts, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (*texts[i].type) declared().push_back(texts[i]);
}

const std::vector<ReferenceText>& reference_texts() { return declared(); }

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
