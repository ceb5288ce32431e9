// How the lists whose elements the stand-in holds keep them, as the API
// descriptions declare it (api/generic/lists.tab): by default an element
// stands in one list, once; a list may keep .NET's own rule instead, show
// engine state that only the engine's own edits change, or give its
// elements a key that no two of them share.
#pragma once

#include <cstddef>
#include <string>

namespace standin {

struct ListRule {
    const char* collection_type;  // .NET full name
    const char* twins;            // why the list keeps .NET's own rule; null: it does not
    const char* view;             // why the list is a view; null: it is none
    const char* key[2];           // the element's key properties (.NET names); null where none
    bool key_is_text[2];          // a text property, else a number
    bool ignore_case;             // texts compared as a spreadsheet compares names
    bool defined_name;            // a text key follows the rules of a defined name
};
void register_list_rules(const ListRule* rules, size_t count);
// The rule declared for the collection type, null for none.
const ListRule* list_rule(const std::string& collection_type);
// Whether some rule reads a key from a property of that .NET name.
bool is_key_property(const char* property);
// Every rule declared, for the suite.
std::string list_rules_text();

// A list whose elements write into what holds it (a sheet's tables write
// into its cells) through the members the table marks `placed`.
struct WrittenList {
    const char* collection_type;  // .NET full name
    const char* noun;             // what a refusal calls an element ("the table")
};
void register_written_lists(const WrittenList* lists, size_t count);
// What a refusal calls an element of that collection type, null where its
// elements write through no member.
const char* written_noun(const std::string& collection_type);

}  // namespace standin
