#pragma once

#include <cstdio>
#include <cstdlib>

// A property every input must keep; a violation is a finding, like a crash.
#define FUZZ_REQUIRE(condition)                                                                                    \
    do {                                                                                                           \
        if (!(condition)) {                                                                                        \
            std::fprintf(stderr, "%s:%d: property violated: %s\n", __FILE__, __LINE__, #condition);               \
            std::abort();                                                                                          \
        }                                                                                                          \
    } while (false)
