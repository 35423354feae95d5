// Whole searches and reports of the software core against the reference build of the same
// sources with the x87 unit's long double (SearchOutcomes, run as a child process): every report
// text, debug line and final factor, and each target's best allocation, must be the same, on
// random and edge field texts.

#include "../support/SearchCases.h"

#include <QProcess>
#include <QtTest>

using namespace statcalc;
using namespace statcalc::testing;

class SearchAgreementTest : public QObject
{
    Q_OBJECT

private slots:
    void sameOutcomesAsTheX87Build();
};

void SearchAgreementTest::sameOutcomesAsTheX87Build()
{
    const QString reference = qEnvironmentVariable("STATCALC_REFERENCE_OUTCOMES");
    const QByteArray configured = qgetenv("STATCALC_AGREEMENT_CASES");
    const qulonglong count = configured.isEmpty() ? 100000 : configured.toULongLong();
    QVERIFY2(!reference.isEmpty(), "STATCALC_REFERENCE_OUTCOMES names the reference tool");

    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(reference, {QStringLiteral("0"), QString::number(count)});
    QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
    for (qulonglong index = 0; index < count; ++index) {
        while (!process.canReadLine()) {
            if (!process.waitForReadyRead(60000)) {
                QFAIL(qPrintable(QStringLiteral("the reference tool stopped after %1 cases: %2")
                                     .arg(index)
                                     .arg(process.errorString())));
            }
        }
        // trimmed: the line ends in "\r\n" on Windows, where stdout is a text stream.
        const QByteArray expected = process.readLine().trimmed();
        const StatFieldTexts texts = searchCase(index);
        const QByteArray outcome = searchOutcome(texts);
        if (outcome != expected) {
            QFAIL(qPrintable(QStringLiteral("case %1: %2\n   software %3\n   x87      %4")
                                 .arg(index)
                                 .arg(describe(texts), QString::fromUtf8(outcome),
                                      QString::fromUtf8(expected))));
        }
    }
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    qInfo("%llu cases compared", count);
}

QTEST_GUILESS_MAIN(SearchAgreementTest)
#include "SearchAgreementTest.moc"
