// SPDX-License-Identifier: MIT
// Prints the clips the clock says for a time, so that a test with a real clock can tell the
// phrase it heard from the one the time needs.
//
//   timephrase HOUR MINUTE      e.g. "timephrase 21 21" prints "20 1 chas1 20 01 min3"
//
// Exit status: 0, or 2 on a usage error.

#include "speech/TimePhrase.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: timephrase HOUR MINUTE\n");
        return 2;
    }
    char* end = nullptr;
    const long hour = std::strtol(argv[1], &end, 10);
    const bool hourOk = *end == '\0' && hour >= 0 && hour <= 23;
    const long minute = std::strtol(argv[2], &end, 10);
    if (!hourOk || *end != '\0' || minute < 0 || minute > 59) {
        std::fprintf(stderr, "timephrase: the hour is 0-23 and the minute 0-59\n");
        return 2;
    }
    std::string line;
    for (const std::string& clip : speech::timePhrase(static_cast<int>(hour), static_cast<int>(minute)))
        line += (line.empty() ? "" : " ") + clip;
    std::printf("%s\n", line.c_str());
    return 0;
}
