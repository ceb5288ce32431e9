// Failures of the spreadsheet engine. Each carries the name of the .NET
// exception type that the host assembly raises for it, so that the glue can
// hand it to standin::raise_exception unchanged.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// The .NET exception types by name, for the engine and the stand-in alike.
namespace exception_types {
inline constexpr const char* kArgument = "System.ArgumentException";
inline constexpr const char* kArgumentNull = "System.ArgumentNullException";
inline constexpr const char* kArgumentOutOfRange = "System.ArgumentOutOfRangeException";
inline constexpr const char* kIndexOutOfRange = "System.IndexOutOfRangeException";
inline constexpr const char* kInvalidOperation = "System.InvalidOperationException";
inline constexpr const char* kInvalidCast = "System.InvalidCastException";
inline constexpr const char* kOverflow = "System.OverflowException";
inline constexpr const char* kNotSupported = "System.NotSupportedException";
inline constexpr const char* kFormat = "System.FormatException";
inline constexpr const char* kIO = "System.IO.IOException";
inline constexpr const char* kFileNotFound = "System.IO.FileNotFoundException";
inline constexpr const char* kObjectDisposed = "System.ObjectDisposedException";
inline constexpr const char* kNullReference = "System.NullReferenceException";
inline constexpr const char* kArrayTypeMismatch = "System.ArrayTypeMismatchException";
inline constexpr const char* kOutOfMemory = "System.OutOfMemoryException";
inline constexpr const char* kException = "System.Exception";
inline constexpr const char* kRegexMatchTimeout = "System.Text.RegularExpressions.RegexMatchTimeoutException";
// The library's own exception, for what a spreadsheet itself rejects (a
// formula that does not parse, a name that breaks the naming rules).
inline constexpr const char* kVevad = "Zorvex.Velto.VevadException";
}  // namespace exception_types

class EngineError : public std::runtime_error {
public:
    EngineError(std::string type_name, const std::string& message);
    const std::string& type_name() const noexcept { return type_name_; }
    const char* message() const noexcept { return what(); }

private:
    std::string type_name_;
};

[[noreturn]] void fail(const char* type_name, const std::string& message);

// .NET's ArgumentOutOfRangeException naming the parameter (none for a null
// one): by default in the words of a collection's index or count, as
// List<T> checks them, else in the exception's own.
inline constexpr const char* kOutsideCollection =
    "Index was out of range. Must be non-negative and less than the size of the collection.";
inline constexpr const char* kOutsideValidValues = "Specified argument was out of the range of valid values.";
[[noreturn]] void fail_out_of_range(const char* parameter, const char* text = kOutsideCollection);

}  // namespace engine
