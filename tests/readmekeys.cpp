// readmekeys README.md: writes the key table of view/keytable.cpp into the
// README between its two marker lines. Run by the readme-keys target.
#include "view/keytable.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: readmekeys README.md\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "readmekeys: can't read %s\n", argv[1]);
        return 1;
    }
    const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string updated;
    if (!withReadmeKeyTable(readme, &updated)) {
        std::fprintf(stderr, "readmekeys: %s has no key table markers\n", argv[1]);
        return 1;
    }
    if (updated == readme)
        return 0;
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << updated;
    out.close();
    if (!out) {
        std::fprintf(stderr, "readmekeys: can't write %s\n", argv[1]);
        return 1;
    }
    std::printf("readmekeys: wrote the key table into %s\n", argv[1]);
    return 0;
}
