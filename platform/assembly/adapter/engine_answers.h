// How an entry point answers from the engine: an engine failure becomes
// the .NET exception it names, and enumerations take elements as the engine
// holds them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "../../engine/errors.h"
#include "../binding/binding.h"
#include "../interop/collections.h"

namespace standin {

// Thrown when a Python callback failed: the Python error is already pending
// and no .NET exception may be raised on top of it.
struct PythonErrorPending {};

// The .NET exception for a failure of the C++ library under the engine: a
// user reads .NET's words, never the library's own text.
void raise_library_failure(const std::exception& error);

// Runs an engine operation; an engine failure becomes the .NET exception it
// names, memory running out an OutOfMemoryException, anything else a
// System.Exception. `fallback` is what the entry point then returns.
template <class R, class F>
R answer(R fallback, F&& operation) {
    try {
        return operation();
    } catch (const PythonErrorPending&) {
    } catch (const engine::EngineError& error) {
        raise_exception(error.type_name().c_str(), error.message());
    } catch (const std::exception& error) {
        raise_library_failure(error);
    }
    return fallback;
}

template <class F>
void answer_void(F&& operation) {
    answer(0, [&] {
        operation();
        return 0;
    });
}

// An enumeration over elements taken as they stand now: `Elements` has
// size() and gives a new handle for element i; an engine refusal while
// making one becomes its .NET exception.
template <class Elements>
struct ElementsSource : ElementSource {
    explicit ElementsSource(Elements e) : elements(std::move(e)) {}
    size_t size() const override { return static_cast<size_t>(elements.size()); }
    ClrHandle make(size_t index) const override {
        return answer<ClrHandle>(nullptr, [&] { return elements(static_cast<int32_t>(index)); });
    }
    Elements elements;
};

}  // namespace standin
