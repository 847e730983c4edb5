// Timing for the benchmarks.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>

// Best wall time of several runs, in seconds: the least disturbed by whatever else the
// machine does.
inline double migliorTempo(int ripetizioni, const std::function<void()> &lavoro)
{
    double migliore = 1e300;
    for (int r = 0; r < ripetizioni; ++r) {
        const auto inizio = std::chrono::steady_clock::now();
        lavoro();
        const std::chrono::duration<double> durata = std::chrono::steady_clock::now() - inizio;
        migliore = std::min(migliore, durata.count());
    }
    return migliore;
}
