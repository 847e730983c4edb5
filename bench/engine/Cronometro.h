// Timing for the benchmarks.
#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <vector>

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

// Best processor time of this thread over several runs, in seconds: the work itself, on
// one core, without the waits for a processor that a shared machine adds to wall time.
inline double migliorTempoProcessore(int ripetizioni, const std::function<void()> &lavoro)
{
    const auto adesso = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    double migliore = 1e300;
    for (int r = 0; r < ripetizioni; ++r) {
        const double inizio = adesso();
        lavoro();
        migliore = std::min(migliore, adesso() - inizio);
    }
    return migliore;
}

// Median processor time of this thread over several runs, in seconds: on a machine
// others share, a figure that neither the one lucky run nor the one disturbed run moves.
inline double medianaTempoProcessore(int ripetizioni, const std::function<void()> &lavoro)
{
    std::vector<double> tempi;
    for (int r = 0; r < ripetizioni; ++r)
        tempi.push_back(migliorTempoProcessore(1, lavoro));
    std::sort(tempi.begin(), tempi.end());
    return tempi[tempi.size() / 2];
}
