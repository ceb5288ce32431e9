// .NET collections of the stand-in: lists, array lists, arrays, collection
// bases and their enumerators, with real elements.
#pragma once

#include <memory>
#include <vector>

#include "python_objects.h"

namespace standin {

enum CollectionCapability : unsigned {
    kEnumerable = 1,
    kCollection = 2,
    kList = 4,
    kArray = 8,
    kArrayList = 16,
    kCollectionBase = 32,
    kReadOnlyCollectionBase = 64,
    kDisposable = 128,
};

struct InteropCollection : ClrObject {
    InteropCollection(std::string type_name, unsigned capabilities, std::shared_ptr<std::vector<Element>> items)
        : ClrObject(std::move(type_name)), capabilities(capabilities), items(std::move(items)) {}
    unsigned capabilities;
    std::shared_ptr<std::vector<Element>> items;  // shared by the handles a cast made
    size_t reserved = 0;
};

// The elements of an enumeration that makes each one only when MoveNext
// reaches it, so that enumerating a large object holds no wrapper of every
// element at once.
struct ElementSource {
    virtual ~ElementSource() = default;
    virtual size_t size() const = 0;
    // A new handle of element `index`, or null with a .NET exception raised.
    virtual ClrHandle make(size_t index) const = 0;
};

// A .NET object of another file that GetEnumerator enumerates: the source
// holds the elements as they stand when the enumeration starts.
struct Enumerable {
    virtual ~Enumerable() = default;
    // Null with a .NET exception raised when it cannot start.
    virtual std::shared_ptr<const ElementSource> enumerate() const = 0;
};

struct InteropEnumerator : ClrObject {
    explicit InteropEnumerator(std::vector<Element> items)
        : ClrObject("System.Collections.IEnumerator"), items(std::move(items)) {}
    std::vector<Element> items;
    std::shared_ptr<const ElementSource> source;  // instead of items, when set
    size_t next = 0;
};

// The flavour names the tests use: "list", "arraylist", "array",
// "collection", "colbase", "rocolbase", "enumerable", "disposable".
InteropCollection* new_collection(const std::string& flavour, std::vector<Element> items);

}  // namespace standin
