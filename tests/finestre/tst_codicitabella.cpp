// Holds the codes printed in the Morse chart picture against the engine's encode table.
#include "CodiciTabella.h"
#include "engine/Alfabeto.h"

#include <QSet>
#include <QTest>

#include <string>

using namespace puntilinea;

namespace {

// The engine writes letters with the middle dot; the chart prints a full stop.
std::string comeNellaTabella(std::string_view codice)
{
    std::string scritto(codice);
    for (char &c : scritto)
        if (c == Punto)
            c = '.';
    return scritto;
}

} // namespace

class TestCodiciTabella : public QObject
{
    Q_OBJECT

private slots:
    void codiciComeIlMotore_data();
    void codiciComeIlMotore();
    void ogniCifraEOgniLetteraUnaVolta();
};

void TestCodiciTabella::codiciComeIlMotore_data()
{
    QTest::addColumn<char>("carattere");
    QTest::addColumn<QString>("codice");

    for (const auto &voce : disegna::Numeri)
        QTest::newRow(qPrintable(QStringLiteral("digit %1").arg(voce.carattere)))
            << voce.carattere << QString::fromLatin1(voce.codice);
    for (const auto &voce : disegna::Lettere)
        QTest::newRow(qPrintable(QStringLiteral("letter %1").arg(voce.carattere)))
            << voce.carattere << QString::fromLatin1(voce.codice);
}

void TestCodiciTabella::codiciComeIlMotore()
{
    QFETCH(char, carattere);
    QFETCH(QString, codice);

    const auto lettera = TraduciInAscii(static_cast<unsigned char>(carattere));
    QVERIFY(lettera != 0);
    QCOMPARE(QString::fromStdString(comeNellaTabella(CodiceMorse(lettera))), codice);
}

void TestCodiciTabella::ogniCifraEOgniLetteraUnaVolta()
{
    // Digits in chart order, 1 to 9 and then 0; letters A to Z.
    QString cifre, lettere;
    for (const auto &voce : disegna::Numeri)
        cifre += QLatin1Char(voce.carattere);
    for (const auto &voce : disegna::Lettere)
        lettere += QLatin1Char(voce.carattere);
    QCOMPARE(cifre, QStringLiteral("1234567890"));
    QCOMPARE(lettere, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
}

QTEST_APPLESS_MAIN(TestCodiciTabella)
#include "tst_codicitabella.moc"
