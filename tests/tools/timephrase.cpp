// SPDX-License-Identifier: MIT
// Prints the clips of the phrase for a time, one line, space-separated: what an end-to-end test
// that runs on the real clock expects to hear (the table itself is tested in tests/unit).
//
//   timephrase HOUR MINUTE

#include "speech/TimePhrase.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fputs("usage: timephrase HOUR MINUTE\n", stderr);
        return 2;
    }
    const auto clips = speech::timePhrase(std::atoi(argv[1]), std::atoi(argv[2]));
    if (clips.empty())
        return 1;
    for (std::size_t i = 0; i < clips.size(); ++i)
        std::printf(i ? " %s" : "%s", clips[i].c_str());
    std::printf("\n");
    return 0;
}
