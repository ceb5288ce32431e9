// The call log: which entry points were reached, with their arguments as
// texts, the most recent calls only; and the control API that reads it.
#include "call_log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>

#include "binding.h"
#include "steering.h"

namespace standin {

namespace {

struct LogEntry {
    std::string member;
    std::vector<std::string> args;
};

struct Log {
    std::mutex mutex;
    // The most recent calls only, so that a long run stays in bounded memory.
    std::deque<LogEntry> entries;
    size_t limit = 100000;
    uint64_t dropped = 0;  // the older calls that made room for newer ones
};

// Never destroyed: the runtime is shut down from exit-time destructors.
Log& the_log() {
    static Log* l = new Log;
    return *l;
}

// Off unless asked for: by the tests through the control API, or by
// ZVX_STANDIN_CALL_LOG (any value but "" and "0") from the start.
bool log_asked_at_start() {
    const char* value = std::getenv("ZVX_STANDIN_CALL_LOG");
    return value && *value && std::string(value) != "0";
}
std::atomic<bool> g_log_on{log_asked_at_start()};

void keep_entry(Log& l, LogEntry entry) {
    if (l.limit == 0) {
        ++l.dropped;
        return;
    }
    while (l.entries.size() >= l.limit) {
        l.entries.pop_front();
        ++l.dropped;
    }
    l.entries.push_back(std::move(entry));
}

}  // namespace

bool call_watched() { return g_log_on.load(std::memory_order_relaxed) || throw_pending(); }

bool enter(const char* type_name, const char* member, std::vector<std::string> args) {
    if (!call_watched()) return false;
    std::string key = std::string(type_name) + "." + member;
    if (g_log_on.load(std::memory_order_relaxed)) {
        std::lock_guard<std::mutex> lock(the_log().mutex);
        keep_entry(the_log(), LogEntry{key, std::move(args)});
    }
    return raise_pending(key);
}

std::string json_escape(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// While nobody watches calls the log drops every argument, so each text
// is empty at once: callers that build their arguments before announcing
// the call then pay for no formatting.
static bool quiet() { return !call_watched(); }

std::string show_record(const void* value, size_t size) {
    if (quiet()) return {};
    if (!value) return "null";
    std::string out;
    char buf[4];
    for (size_t i = 0; i < size; ++i) {
        snprintf(buf, sizeof buf, "%02x", static_cast<const unsigned char*>(value)[i]);
        out += buf;
    }
    return out;
}
std::string show_collection(const VariantArg* value) {
    if (quiet()) return {};
    if (!value || value->kind == 0 || value->kind == 1) return show(value);
    return "variant(" + std::to_string(value->kind) + ",<python object>)";
}
std::string show(const PyBytesArg* value) {
    if (quiet()) return {};
    if (!value || value->length < 0) return "None";
    return "b'" + show_record(value->data, static_cast<size_t>(value->length)) + "'";
}
std::string show(const PySysVersionArg* value) {
    if (quiet()) return {};
    if (!value || value->count < 0) return "None";
    std::string out = "(";
    for (int32_t i = 0; i < value->count && i < 4; ++i) out += (i ? ", " : "") + std::to_string(value->parts[i]);
    return out + ")";
}

std::string show_secret(const PyStringArg* value) {
    if (quiet()) return {};
    return !value || value->length < 0 ? "None" : "<password>";
}

std::string show(const PyStringArg* value) {
    if (quiet()) return {};
    if (!value || value->length < 0) return "None";
    std::u16string units = units_of(value);
    std::string out = "'";
    for (char16_t c : units) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out + "'";
}
std::string show(const VariantArg* value) {
    if (quiet()) return {};
    if (!value) return "null";
    if (value->kind < 3) return "variant(" + std::to_string(value->kind) + "," + describe_handle(value->value) + ")";
    return "variant(" + std::to_string(value->kind) + ",<python object>)";
}
std::string show(const ShlColorObject* value) {
    if (quiet()) return {};
    char buf[16];
    snprintf(buf, sizeof buf, "#%08X", value ? value->argb : 0u);
    return buf;
}
std::string show_handle(ClrHandle handle) { return quiet() ? std::string() : describe_handle(handle); }
std::string show_int(int64_t value) { return quiet() ? std::string() : std::to_string(value); }
std::string show_double(double value) {
    if (quiet()) return {};
    char buf[32];
    snprintf(buf, sizeof buf, "%.17g", value);
    return buf;
}
std::string show_bool(bool value) { return quiet() ? "" : value ? "True" : "False"; }
std::string show_char(char16_t value) {
    if (quiet()) return {};
    return "char(" + std::to_string(static_cast<int>(value)) + ")";
}

}  // namespace standin

using namespace standin;

extern "C" __attribute__((visibility("default"))) void standin_clear_log() {
    std::lock_guard<std::mutex> lock(the_log().mutex);
    the_log().entries.clear();
    the_log().dropped = 0;
}

// How many calls the log dropped to stay within its bound since it was last cleared.
extern "C" __attribute__((visibility("default"))) uint64_t standin_dropped_calls() {
    std::lock_guard<std::mutex> lock(the_log().mutex);
    return the_log().dropped;
}

// How many of the most recent calls the log keeps; older ones are dropped at once.
extern "C" __attribute__((visibility("default"))) void standin_set_call_log_limit(uint64_t limit) {
    Log& l = the_log();
    std::lock_guard<std::mutex> lock(l.mutex);
    l.limit = static_cast<size_t>(limit);
    while (l.entries.size() > l.limit) {
        l.entries.pop_front();
        ++l.dropped;
    }
}

extern "C" __attribute__((visibility("default"))) int32_t standin_call_log_on() {
    return g_log_on.load(std::memory_order_relaxed) ? 1 : 0;
}

extern "C" __attribute__((visibility("default"))) void standin_set_call_log(int32_t on) {
    g_log_on.store(on != 0, std::memory_order_relaxed);
}

// The call log as JSON: [[member, [arg, ...]], ...]. The text stays valid
// until the next call.
extern "C" __attribute__((visibility("default"))) const char* standin_call_log() {
    static std::string text;
    Log& l = the_log();
    std::lock_guard<std::mutex> lock(l.mutex);
    text = "[";
    for (size_t i = 0; i < l.entries.size(); ++i) {
        const LogEntry& entry = l.entries[i];
        text += i ? ",[\"" : "[\"";
        text += json_escape(entry.member) + "\",[";
        for (size_t k = 0; k < entry.args.size(); ++k)
            text += (k ? ",\"" : "\"") + json_escape(entry.args[k]) + "\"";
        text += "]]";
    }
    text += "]";
    return text.c_str();
}
