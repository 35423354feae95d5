// Times the best allocation of one form: over the fixed table of cases
// (tests/support/SearchCases.h) for both targets, and on the form that takes longest, every stat
// from no level with points for all of them (the most parts and the most budgets). Prints the mean
// and the slowest time per form of the table and the time of that form, each the best of a few
// rounds; asserts nothing.

#include "search/BestAllocation.h"

#include "../tests/support/SearchCases.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace statcalc;
using namespace statcalc::testing;

namespace {

constexpr int kCases = 2000;
constexpr int kRounds = 5;

// The best time of a few rounds of one allocation, in nanoseconds.
double nanosecondsFor(TargetKind target, const StatInputs& inputs, std::int64_t& checksum)
{
    qint64 best = -1;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        checksum += bestAllocation(target, inputs).cost;
        const qint64 elapsed = timer.nsecsElapsed();
        if (best < 0 || elapsed < best)
            best = elapsed;
    }
    return static_cast<double>(best);
}

} // namespace

int main()
{
    std::int64_t checksum = 0;
    double total = 0;
    double slowest = 0;
    int forms = 0;
    for (int index = 0; index < kCases; ++index) {
        const StatInputs inputs = parseStatInputs(searchCase(static_cast<std::uint64_t>(index)));
        for (const TargetKind target : {TargetKind::Boss, TargetKind::Normal}) {
            const double time = nanosecondsFor(target, inputs, checksum);
            total += time;
            slowest = std::max(slowest, time);
            ++forms;
        }
    }
    StatInputs everything;
    everything.statPoints = 750;
    const double longest = nanosecondsFor(TargetKind::Boss, everything, checksum);
    // Keeps the allocations from being optimized away.
    if (checksum == 42)
        std::fprintf(stderr, "checksum %lld\n", static_cast<long long>(checksum));
    std::printf("best allocation per form: mean %.3f ms, slowest %.3f ms over %d forms; "
                "every level from none with 750 points: %.3f ms\n",
                total / forms / 1e6, slowest / 1e6, forms, longest / 1e6);
    return 0;
}
