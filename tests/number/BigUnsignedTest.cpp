// The exact integer type on values that cross its 32-bit limbs: carries in multiplication and
// shifts, borrows through whole limbs, and the decimal digits in and out.

#include "number/BigUnsigned.h"

#include <QtTest>

#include <functional>

using namespace statcalc;

Q_DECLARE_METATYPE(std::function<statcalc::BigUnsigned()>)

class BigUnsignedTest : public QObject
{
    Q_OBJECT

private slots:
    void decimalValue_data();
    void decimalValue();
    void comparison();
    void bitLength();
};

void BigUnsignedTest::decimalValue_data()
{
    using Make = std::function<BigUnsigned()>;
    QTest::addColumn<Make>("make");
    QTest::addColumn<QString>("decimal");

    QTest::newRow("zero") << Make([] { return BigUnsigned(); }) << "0";
    QTest::newRow("2^64 - 1 from 64 bits")
        << Make([] { return BigUnsigned(~std::uint64_t{0}); }) << "18446744073709551615";
    QTest::newRow("digits in and out, leading zeros dropped")
        << Make([] { return BigUnsigned::fromDecimal("000123456789012345678901234567890"); })
        << "123456789012345678901234567890";
    QTest::newRow("a chunk of nine digits with inner zeros")
        << Make([] { return BigUnsigned::fromDecimal("1000000000000000001"); })
        << "1000000000000000001";
    QTest::newRow("5^100") << Make([] {
        BigUnsigned value(1);
        value.multiplyByPower(5, 100);
        return value;
    }) << "7888609052210118054117285652827862296732064351090230047702789306640625";
    QTest::newRow("(2^64 - 1) * (2^32 - 1) carries through every limb") << Make([] {
        BigUnsigned value(~std::uint64_t{0});
        value.multiplyAdd(0xffffffff, 0);
        return value;
    }) << "79228162495817593515539431425";
    QTest::newRow("multiply and add carries into a new limb") << Make([] {
        BigUnsigned value(0xffffffff);
        value.multiplyAdd(0xffffffff, 0xffffffff);
        return value;
    }) << "18446744069414584320";
    QTest::newRow("shift by whole limbs and bits") << Make([] {
        BigUnsigned value = BigUnsigned::fromDecimal("1000000000000000000000000000001");
        value.shiftLeft(37);
        return value;
    }) << "137438953472000000000000000000137438953472";
    QTest::newRow("shift right across limbs") << Make([] {
        BigUnsigned value(std::uint64_t{3} << 32);
        value.shiftRightOne();
        return value;
    }) << "6442450944";
    QTest::newRow("2^200 - 3^100 borrows through whole limbs") << Make([] {
        BigUnsigned value(1);
        value.shiftLeft(200);
        BigUnsigned power(1);
        power.multiplyByPower(3, 100);
        value.subtract(power);
        return value;
    }) << "1606938044258474898021230081010126141392437372510090727779375";
    QTest::newRow("subtracting itself gives zero") << Make([] {
        BigUnsigned value(1);
        value.multiplyByPower(10, 50);
        const BigUnsigned same = value;
        value.subtract(same);
        return value;
    }) << "0";
}

void BigUnsignedTest::decimalValue()
{
    QFETCH(std::function<BigUnsigned()>, make);
    QFETCH(QString, decimal);
    QCOMPARE(QString::fromStdString(make().toDecimal()), decimal);
}

void BigUnsignedTest::comparison()
{
    BigUnsigned big(1);
    big.shiftLeft(64);
    const BigUnsigned below(~std::uint64_t{0});
    QVERIFY(compare(below, big) < 0);
    QVERIFY(compare(big, below) > 0);
    QCOMPARE(compare(big, BigUnsigned::fromDecimal("18446744073709551616")), 0);
    // Same number of limbs, differing only in the lowest.
    QVERIFY(compare(BigUnsigned::fromDecimal("18446744073709551617"), big) > 0);
    QCOMPARE(compare(BigUnsigned(), BigUnsigned::fromDecimal("0")), 0);
}

void BigUnsignedTest::bitLength()
{
    BigUnsigned twoTo100(1);
    twoTo100.shiftLeft(100);
    QCOMPARE(twoTo100.bitLength(), 101);
    QCOMPARE(BigUnsigned().bitLength(), 0);
    QCOMPARE(BigUnsigned(0xffffffff).bitLength(), 32);
    QCOMPARE(BigUnsigned(std::uint64_t{1} << 32).bitLength(), 33);
}

QTEST_APPLESS_MAIN(BigUnsignedTest)
#include "BigUnsignedTest.moc"
