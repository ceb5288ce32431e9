// Prints what folder discovery finds below a root, one folder a line:
//   discovery_probe runtime <root> <library>   the chosen runtime folder
//   discovery_probe apps <root> <debug 0|1>    the assembly folders, in order
//   discovery_probe parse <name>               the parsed version, or "refused"
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../../host/pal.h"

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "runtime") == 0) {
        std::string out = "unchanged";
        bool found = pal::get_major_netcore_path(argv[2], argv[3], out);
        std::printf("%s %s\n", found ? "found" : "missing", out.c_str());
        return 0;
    }
    if (argc >= 4 && std::strcmp(argv[1], "apps") == 0) {
        std::vector<std::string> folders;
        pal::get_app_folders(argv[2], std::strcmp(argv[3], "1") == 0, folders);
        for (const std::string& folder : folders) std::printf("%s\n", folder.c_str());
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "parse") == 0) {
        NetcoreVersion version;
        if (try_parse(argv[2], version))
            std::printf("%d.%d\n", version.major, version.minor);
        else
            std::printf("refused\n");
        return 0;
    }
    std::fprintf(stderr, "usage: discovery_probe runtime|apps|parse ...\n");
    return 2;
}
