// mkdat: turns a plain GBK table text into a scrambled .dat file and back.
//
//   mkdat pack   IN.txt  OUT.dat    scramble a prepared table
//   mkdat unpack IN.dat  OUT.txt    decompile a .dat file for inspection
#include <cstdio>
#include <string>
#include <string_view>

#include "dictionary/scrambled_file.h"
#include "text/file_bytes.h"

namespace {

int usage() {
    std::fputs("usage: mkdat pack IN.txt OUT.dat | mkdat unpack IN.dat OUT.txt\n", stderr);
    return 2;
}

int fail(const char* what, const char* path) {
    std::fprintf(stderr, "mkdat: %s: %s\n", what, path);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return usage();
    const std::string_view verb = argv[1];
    const char* in = argv[2];
    const char* out = argv[3];
    if (verb == "pack") {
        auto text = orv::readFileBytes(in);
        if (!text) return fail("cannot read", in);
        if (text->find('\0') != std::string::npos) return fail("text holds a NUL byte", in);
        if (!orv::writeScrambledFile(*text, out)) return fail("cannot write", out);
        return 0;
    }
    if (verb == "unpack") {
        std::string text;
        switch (orv::readScrambledFile(text, in)) {
            case orv::ScrambledRead::missing:
            case orv::ScrambledRead::unreadable:
                return fail("cannot read", in);
            case orv::ScrambledRead::truncated:
            case orv::ScrambledRead::badTrailer:
                return fail("not a scrambled file", in);
            case orv::ScrambledRead::ok:
                break;
        }
        if (!orv::writeFileBytes(out, text)) return fail("cannot write", out);
        return 0;
    }
    return usage();
}
