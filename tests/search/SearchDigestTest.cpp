// The outcomes of both searches on a fixed table of cases, hashed, against the digest that the
// x86-64 build with the x87 unit's long double gives (SearchDigestReferenceTest checks that it
// still does). This runs wherever the program is built: Linux on x86-64 and ARM64, Windows, the
// browser. Equal digests mean equal report texts, debug lines, final factors and best allocations
// to the last bit.

#include "../support/SearchCases.h"

#include <QCryptographicHash>
#include <QtTest>

using namespace statcalc::testing;

namespace {

constexpr int kCases = 20000;
constexpr char kX87Digest[] = "39d17a9dbb404082471fe0483aa7288f4d8ff1d4976dcd3f4118ccfe98e4f070";

} // namespace

class SearchDigestTest : public QObject
{
    Q_OBJECT

private slots:
    void sameDigestAsTheX87Build();
};

void SearchDigestTest::sameDigestAsTheX87Build()
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (int index = 0; index < kCases; ++index)
        hash.addData(searchOutcome(searchCase(static_cast<std::uint64_t>(index))) + '\n');
    QCOMPARE(hash.result().toHex(), QByteArray(kX87Digest));
}

QTEST_GUILESS_MAIN(SearchDigestTest)
#include "SearchDigestTest.moc"
