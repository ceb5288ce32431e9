// What a behaviour does with an options object it takes, declared beside
// its registration: the properties it honours. Any other property that a
// script set away from what a new object reads would change what the
// behaviour should do, so the behaviour refuses it, naming it, before it
// changes anything, rather than answer as if it had been honoured.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "../binding/binding.h"

namespace standin {

struct TakenOptions {
    const char* member;                 // the behaviour, as "Workbook.Replace"
    std::vector<std::string> honoured;  // property names (kept<Getter>)
};

// Whether the options may be taken (a null handle may): false with a
// NotSupportedException raised that names the behaviour and the property.
bool options_taken(ClrHandle options, const TakenOptions& taken);

}  // namespace standin
