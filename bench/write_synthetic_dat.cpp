// Writes the synthetic data files under the folder given, so that the
// command-line tool can be measured before the real dictionaries exist.
//
//   write_synthetic_dat START_FOLDER     (creates START_FOLDER/dat/...)
#include <cstdio>

#include "synthetic_dat.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: write_synthetic_dat START_FOLDER\n", stderr);
        return 2;
    }
    if (!orv::bench::writeSyntheticDat(argv[1])) {
        std::fprintf(stderr, "write_synthetic_dat: cannot write under %s\n", argv[1]);
        return 1;
    }
    return 0;
}
