// Times both searches on the fixed table of cases (tests/support/SearchCases.h). Built twice: with
// the software extended type (ExtendedBenchmark) and, on x86-64, with the x87 unit's long double
// (ExtendedBenchmarkReference). The first runs the second, found next to it, and reports both
// times and their ratio; with --time it only prints its own time per search in nanoseconds.

#include "../tests/support/SearchCases.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace statcalc;
using namespace statcalc::testing;

namespace {

constexpr int kCases = 20000;
constexpr int kRounds = 3;
constexpr int kTurns = 5;

// The best of a few rounds over all cases, per search, in nanoseconds.
double nanosecondsPerSearch()
{
    std::vector<StatInputs> inputs;
    for (int index = 0; index < kCases; ++index)
        inputs.push_back(parseStatInputs(searchCase(static_cast<std::uint64_t>(index))));
    qint64 best = -1;
    std::int64_t checksum = 0;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (const StatInputs& in : inputs) {
            checksum += runBossSearch(in).levelsHeld[0];
            checksum += runNormalSearch(in).levelsHeld[0];
        }
        const qint64 elapsed = timer.nsecsElapsed();
        if (best < 0 || elapsed < best)
            best = elapsed;
    }
    // Keeps the searches from being optimized away.
    if (checksum == 42)
        std::fprintf(stderr, "checksum %lld\n", static_cast<long long>(checksum));
    return static_cast<double>(best) / (2.0 * kCases);
}

// The reference's time per search, from a run of ExtendedBenchmarkReference; negative if it failed.
double referenceNanosecondsPerSearch()
{
    QProcess reference;
    reference.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    reference.start(QCoreApplication::applicationDirPath() + "/ExtendedBenchmarkReference",
                    {QStringLiteral("--time")});
    if (!reference.waitForFinished(600000) || reference.exitStatus() != QProcess::NormalExit ||
        reference.exitCode() != 0) {
        std::fprintf(stderr, "the long double build did not run: %s\n",
                     qPrintable(reference.errorString()));
        return -1;
    }
    return reference.readAllStandardOutput().trimmed().toDouble();
}

} // namespace

int main(int argc, char* argv[])
{
    const QCoreApplication application(argc, argv);
    if (QCoreApplication::arguments().contains(QStringLiteral("--time"))) {
        std::printf("%.1f\n", nanosecondsPerSearch());
        return 0;
    }
    // Taking turns, so that a machine busy with other work slows both alike; the best time of
    // each counts.
    double own = -1;
    double x87 = -1;
    for (int turn = 0; turn < kTurns; ++turn) {
        const double ownTime = nanosecondsPerSearch();
        const double x87Time = referenceNanosecondsPerSearch();
        if (x87Time < 0)
            return 1;
        own = own < 0 ? ownTime : std::min(own, ownTime);
        x87 = x87 < 0 ? x87Time : std::min(x87, x87Time);
    }
    std::printf("per search: software %.0f ns, x87 long double %.0f ns, ratio %.2f\n", own, x87,
                own / x87);
    return 0;
}
