// Loads the built host assembly and fails, naming them, when hand-written
// behaviours registered any entry point twice: which of them answers would
// depend on the order in which the files' registrations run.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ASSEMBLY\n", argv[0]);
        return 2;
    }
    void* assembly = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!assembly) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    using Report = const char* (*)();
    auto report = reinterpret_cast<Report>(dlsym(assembly, "standin_overridden_twice"));
    if (!report) {
        std::fprintf(stderr, "%s has no standin_overridden_twice\n", argv[1]);
        return 2;
    }
    const char* keys = report();
    if (std::strcmp(keys, "[]") == 0) return 0;
    std::fprintf(stderr, "entry points with more than one hand-written behaviour: %s\n", keys);
    return 1;
}
