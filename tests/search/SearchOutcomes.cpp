// Prints the outcome line of each case in a range of the fixed table, one a line: the reference
// build's side of SearchAgreementTest. Arguments: the first case and the number of cases.

#include "../support/SearchCases.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char* argv[])
{
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: SearchOutcomes FIRST COUNT\n");
        return 2;
    }
    const qulonglong first = arguments.at(1).toULongLong();
    const qulonglong count = arguments.at(2).toULongLong();
    for (qulonglong index = first; index < first + count; ++index) {
        const QByteArray line =
            statcalc::testing::searchOutcome(statcalc::testing::searchCase(index));
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
        std::fputc('\n', stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
