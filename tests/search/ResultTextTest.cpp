#include "search/ResultText.h"

#include "../support/ExactValue.h"
#include "../support/Utf16Text.h"

#include <QtTest>

#include <cmath>

using namespace statcalc;
using statcalc::testing::exact;
using statcalc::testing::qString;

class ResultTextTest : public QObject
{
    Q_OBJECT

private slots:
    void increaseRoundsToHundredthsHalfAwayFromZero_data();
    void increaseRoundsToHundredthsHalfAwayFromZero();
    void increaseJustBelowAHalfRoundsDown();
    void increaseJustBelowTheInitialFactorIsNegativeZero();
    void increaseOverAZeroInitialFactorIsStillFormatted_data();
    void increaseOverAZeroInitialFactorIsStillFormatted();
    void eightLinesWithAlignedLabels_data();
    void eightLinesWithAlignedLabels();
};

void ResultTextTest::increaseRoundsToHundredthsHalfAwayFromZero_data()
{
    QTest::addColumn<double>("finalFactor");
    QTest::addColumn<QString>("shown");
    // With an initial factor of 1, the final factor 1 + h/10000 gives h hundredths of a percent.
    QTest::newRow("2.5 hundredths round up") << 1.00025 << "0.03";
    QTest::newRow("-2.5 hundredths round down") << 0.99975 << "-0.03";
    QTest::newRow("2.4 hundredths round down") << 1.00024 << "0.02";
    QTest::newRow("27.27 percent") << 1.2727 << "27.27";
    QTest::newRow("9 percent without a decimal point") << 1.09 << "9";
    QTest::newRow("100 percent") << 2.0 << "100";
    QTest::newRow("no change") << 1.0 << "0";
}

void ResultTextTest::increaseRoundsToHundredthsHalfAwayFromZero()
{
    QFETCH(double, finalFactor);
    QFETCH(QString, shown);
    QCOMPARE(QString::number(static_cast<double>(increasePercent(1.0f, finalFactor)), 'g', 6),
             shown);
}

void ResultTextTest::increaseJustBelowAHalfRoundsDown()
{
    // The largest float below 0.5 hundredths: ceil(x) - x is 0.50000003, which rounds to 0.5 in
    // float and would wrongly round x up.
    const float justBelowHalf = std::nextafter(0.5f, 0.0f);
    const Extended finalFactor = 1 + static_cast<Extended>(justBelowHalf) / 10000;
    const float percent = increasePercent(1.0f, finalFactor);
    QCOMPARE(exact(percent), exact(0.0f));
}

void ResultTextTest::increaseJustBelowTheInitialFactorIsNegativeZero()
{
    const float percent = increasePercent(1.0f, 1 - Extended(1e-12));
    QCOMPARE(exact(percent), exact(-0.0f));
}

void ResultTextTest::increaseOverAZeroInitialFactorIsStillFormatted_data()
{
    QTest::addColumn<double>("finalFactor");
    QTest::addColumn<QString>("shown");
    QTest::newRow("growth from zero is infinite") << 1.0 << "inf";
    QTest::newRow("zero over zero is not a number") << 0.0 << "nan";
}

void ResultTextTest::increaseOverAZeroInitialFactorIsStillFormatted()
{
    QFETCH(double, finalFactor);
    QFETCH(QString, shown);
    SearchResult result;
    result.remainingPoints = 0.0f;
    result.initialFactor = 0;
    result.finalFactor = finalFactor;
    QVERIFY(qString(searchResultText(result))
                .endsWith(QString::fromUtf8("최종뎀 증가량 ") + shown + '%'));
}

void ResultTextTest::eightLinesWithAlignedLabels_data()
{
    QTest::addColumn<QVariant>("points");
    QTest::addColumn<QString>("pointsShown");
    QTest::newRow("float points") << QVariant(1.5f) << "1.5";
    QTest::newRow("float points in exponent form") << QVariant(-1e6f) << "-1e+06";
    QTest::newRow("float points to six digits") << QVariant(1234567.0f) << "1.23457e+06";
    QTest::newRow("int points as a plain integer") << QVariant(-1000000) << "-1000000";
}

void ResultTextTest::eightLinesWithAlignedLabels()
{
    QFETCH(QVariant, points);
    QFETCH(QString, pointsShown);
    SearchResult result;
    result.levelsHeld = {1, 22, -3, 10, 11};
    if (points.userType() == QMetaType::Float)
        result.remainingPoints = points.toFloat();
    else
        result.remainingPoints = static_cast<std::int32_t>(points.toInt());
    result.initialFactor = 1;
    result.finalFactor = 1.09;

    const QString expected = QString::fromUtf8("크리티컬발동 1\n"
                                               "크리 데미지   22\n"
                                               "방어율 무시   -3\n"
                                               "데미지          10\n"
                                               "보스데미지    11\n"
                                               "남은 point     ") +
                             pointsShown + QString::fromUtf8("\n\n최종뎀 증가량 9%");
    QCOMPARE(qString(searchResultText(result)), expected);
}

QTEST_APPLESS_MAIN(ResultTextTest)
#include "ResultTextTest.moc"
