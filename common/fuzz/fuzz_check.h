#pragma once

#include <cstdio>
#include <cstdlib>

// Ends the fuzz run with a message when an invariant does not hold; libFuzzer then saves the
// input that broke it.
inline void FuzzCheck(bool holds, const char* invariant) {
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", invariant);
        std::abort();
    }
}
