// Helper for the profile tests: writes settings from a separate process.
//   profile_writer FILE SECTION PREFIX COUNT   writes PREFIX0..PREFIX<COUNT-1>
//   profile_writer FILE SECTION loop 0         writes "counter"=1,2,3,... and a
//                                              value of changing length, forever
#include "XMBase.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char* argv[])
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: profile_writer FILE SECTION PREFIX COUNT\n");
        return 2;
    }
    const char* file = argv[1];
    const char* section = argv[2];
    const std::string prefix = argv[3];
    const int count = std::atoi(argv[4]);
    if (prefix == "loop") {
        for (int i = 1;; ++i) {
            const std::string filler(size_t(i % 97) * 50, char('a' + i % 26));
            XMBase_SetProfileString(file, section, "filler", filler.c_str());
            if (XMBase_SetProfileInt(file, section, "counter", i) != XM_OK)
                return 1;
        }
    }
    for (int i = 0; i < count; ++i) {
        const std::string key = prefix + std::to_string(i);
        if (XMBase_SetProfileString(file, section, key.c_str(), key.c_str()) != XM_OK)
            return 1;
    }
    return 0;
}
