// Checks the packed pictures: files, sizes, colour depths and the look each must have.
#include <QColor>
#include <QFile>
#include <QImage>
#include <QtEndian>
#include <QTest>

namespace {

// Hue in degrees of the mean colour of an image's opaque pixels.
int tintaMedia(const QImage &immagine)
{
    // Converting to ARGB32 gives every source format, indexed or not, a readable alpha.
    const QImage argb = immagine.convertToFormat(QImage::Format_ARGB32);
    double r = 0, g = 0, b = 0;
    int opachi = 0;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb c = argb.pixel(x, y);
            // Partly transparent edge pixels are skipped along with fully clear ones, so only
            // solid colour pulls the mean.
            if (qAlpha(c) < 255)
                continue;
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
            ++opachi;
        }
    }
    if (opachi == 0)
        return -1;
    // The hue of the mean colour is used, not a mean of hues, which would go wrong where reds at
    // 350 and 10 meet.
    return QColor::fromRgbF(float(r / opachi / 255), float(g / opachi / 255),
                            float(b / opachi / 255))
        .hsvHue();
}

bool tintaVicina(int tinta, int attesa)
{
    // This is the distance round the hue circle with a tolerance of 30 degrees. For 350 against 0,
    // the difference 350 becomes min(350, 10) = 10, which passes.
    const int scarto = std::abs(tinta - attesa) % 360;
    return std::min(scarto, 360 - scarto) <= 30;
}

} // namespace

class TestRisorse : public QObject
{
    Q_OBJECT

private slots:
    void figure_data();
    void figure();
    void icone_data();
    void icone();
    void glifi_data();
    void glifi();
    void frecceNelLoroVerso_data();
    void frecceNelLoroVerso();
};

void TestRisorse::figure_data()
{
    QTest::addColumn<QString>("percorso");
    QTest::addColumn<QSize>("dimensioni");
    QTest::addColumn<int>("bitPerPixel");
    QTest::addColumn<int>("tintaFondo"); // hue of the ground, read at a corner

    QTest::newRow("info picture, 24-bit, pale yellow") << ":/figure/vespo.bmp" << QSize(541, 226) << 24 << 50;
    QTest::newRow("about picture, 8-bit palette, deep blue") << ":/figure/about.bmp" << QSize(399, 199) << 8 << 228;
    QTest::newRow("chart picture, 24-bit, mint") << ":/figure/codice.bmp" << QSize(468, 418) << 24 << 140;
}

void TestRisorse::figure()
{
    QFETCH(QString, percorso);
    QFETCH(QSize, dimensioni);
    QFETCH(int, bitPerPixel);
    QFETCH(int, tintaFondo);

    // The header as stored, since a loaded QImage no longer tells 24 from 32 bits.
    QFile file(percorso);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray dati = file.readAll();
    // 54 bytes is the 14-byte file header plus the 40-byte info header whose fields are read
    // below.
    QVERIFY(dati.size() > 54);
    QCOMPARE(dati.left(2), QByteArray("BM"));
    const auto *testa = reinterpret_cast<const uchar *>(dati.constData());
    // In the BMP header, width sits at offset 18, height at 22, bit count at 28, compression at 30
    // and the number of palette colours used at 46, all little-endian. A negative stored height,
    // meaning top-down rows, would not equal the positive expected height.
    QCOMPARE(qFromLittleEndian<qint32>(testa + 18), dimensioni.width());
    QCOMPARE(qFromLittleEndian<qint32>(testa + 22), dimensioni.height());
    QCOMPARE(int(qFromLittleEndian<quint16>(testa + 28)), bitPerPixel);
    QCOMPARE(qFromLittleEndian<quint32>(testa + 30), 0u); // uncompressed

    QImage immagine(percorso);
    QVERIFY(!immagine.isNull());
    QCOMPARE(immagine.size(), dimensioni);
    if (bitPerPixel == 8) {
        QCOMPARE(immagine.format(), QImage::Format_Indexed8);
        QCOMPARE(immagine.colorCount(), 256);
        const quint32 usati = qFromLittleEndian<quint32>(testa + 46);
        // A zero count in the header means a full palette for the bit depth, so 0 and 256 are both
        // accepted.
        QVERIFY(usati == 0 || usati == 256); // 0 also means a full palette
    } else {
        QVERIFY(!immagine.hasAlphaChannel());
    }
    const QColor angolo = immagine.pixelColor(3, 3);
    // On failure the message shows the corner colour's hex name.
    QVERIFY2(tintaVicina(angolo.hsvHue(), tintaFondo), qPrintable(angolo.name()));
}

void TestRisorse::icone_data()
{
    QTest::addColumn<QString>("percorso");
    QTest::addColumn<bool>("contornoTrasparente");
    QTest::addColumn<int>("tintaPrincipale");

    QTest::newRow("window icon: blue on white") << ":/icone/finestra.png" << false << 225;
    QTest::newRow("program icon: green disc, clear surround") << ":/icone/programma.png" << true << 130;
}

void TestRisorse::icone()
{
    QFETCH(QString, percorso);
    QFETCH(bool, contornoTrasparente);
    QFETCH(int, tintaPrincipale);

    const QImage icona(percorso);
    QVERIFY(!icona.isNull());
    QCOMPARE(icona.size(), QSize(32, 32));
    // A 32×32 palette image with at most 16 colours.
    QCOMPARE(icona.format(), QImage::Format_Indexed8);
    QVERIFY2(icona.colorCount() <= 16, qPrintable(QString::number(icona.colorCount())));

    const QColor angolo = icona.pixelColor(0, 0);
    if (contornoTrasparente) {
        // For the clear-surround icon the corner must be fully transparent and the centre fully
        // opaque, so the disc is really there.
        QCOMPARE(angolo.alpha(), 0);
        QCOMPARE(icona.pixelColor(16, 16).alpha(), 255);
    } else {
        QCOMPARE(angolo, QColor(Qt::white));
    }

    // The colour that is neither white nor clear: blue letters, or the green disc.
    QImage senzaBianco = icona.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (qGray(senzaBianco.pixel(x, y)) > 200)
                senzaBianco.setPixel(x, y, 0);
    QVERIFY(tintaVicina(tintaMedia(senzaBianco), tintaPrincipale));
}

void TestRisorse::glifi_data()
{
    QTest::addColumn<QString>("percorso");
    QTest::addColumn<QSize>("dimensioni");
    QTest::addColumn<int>("tintaPrincipale"); // -1: several colours, none dominant

    QTest::newRow("apri: tray and red arrow") << ":/glifi/apri.png" << QSize(27, 20) << -1;
    QTest::newRow("salva: blue floppy") << ":/glifi/salva.png" << QSize(19, 19) << 225;
    QTest::newRow("chiudi: tray and green tick") << ":/glifi/chiudi.png" << QSize(27, 20) << -1;
    QTest::newRow("testomorse: green arrow") << ":/glifi/testomorse.png" << QSize(26, 20) << 125;
    QTest::newRow("morsetesto: red arrow") << ":/glifi/morsetesto.png" << QSize(26, 20) << 0;
    QTest::newRow("cancella: firecracker") << ":/glifi/cancella.png" << QSize(25, 21) << -1;
    QTest::newRow("vespo: blue monogram") << ":/glifi/vespo.png" << QSize(15, 15) << 225;
    QTest::newRow("suono: grey loudspeaker, blue waves") << ":/glifi/suono.png" << QSize(22, 20) << -1;
}

void TestRisorse::glifi()
{
    QFETCH(QString, percorso);
    QFETCH(QSize, dimensioni);
    QFETCH(int, tintaPrincipale);

    const QImage glifo(percorso);
    QVERIFY(!glifo.isNull());
    QCOMPARE(glifo.size(), dimensioni);
    QVERIFY(glifo.hasAlphaChannel());
    // The corner must be transparent.
    QCOMPARE(glifo.pixelColor(0, 0).alpha(), 0); // the button shows through

    int opachi = 0;
    for (int y = 0; y < glifo.height(); ++y)
        for (int x = 0; x < glifo.width(); ++x)
            opachi += glifo.pixelColor(x, y).alpha() == 255;
    // More than an eighth of the area must be fully opaque. For 27×20 = 540 that means more than
    // 67 pixels.
    QVERIFY2(opachi > glifo.width() * glifo.height() / 8, "glyph is nearly empty");
    // Rows marked −1 skip the hue check, because their mean colour would mix several hues.
    if (tintaPrincipale >= 0)
        QVERIFY(tintaVicina(tintaMedia(glifo), tintaPrincipale));
}

void TestRisorse::frecceNelLoroVerso_data()
{
    QTest::addColumn<QString>("percorso");
    QTest::addColumn<bool>("versoDestra");

    QTest::newRow("text to Morse points right") << ":/glifi/testomorse.png" << true;
    QTest::newRow("Morse to text points left") << ":/glifi/morsetesto.png" << false;
}

void TestRisorse::frecceNelLoroVerso()
{
    QFETCH(QString, percorso);
    QFETCH(bool, versoDestra);

    // An arrow ends in a point where it points and in the full width of its shaft at
    // the other end.
    const QImage freccia(percorso);
    const auto altezzaColonna = [&freccia](int x) {
        int altezza = 0;
        // Pixels more than half opaque count towards a column's height, so faint antialiasing at
        // the edges does not.
        for (int y = 0; y < freccia.height(); ++y)
            altezza += freccia.pixelColor(x, y).alpha() > 128;
        return altezza;
    };
    int sinistra = 0;
    // This skips empty columns at each side to find the arrow's true leftmost and rightmost
    // columns.
    while (sinistra < freccia.width() && altezzaColonna(sinistra) == 0)
        ++sinistra;
    int destra = freccia.width() - 1;
    while (destra > sinistra && altezzaColonna(destra) == 0)
        --destra;
    // At least two distinct inked columns are needed. An empty image leaves `sinistra` at the
    // width and fails here.
    QVERIFY(destra > sinistra);
    // The taller end is the shaft, so a taller left column means the point is on the right.
    QCOMPARE(altezzaColonna(sinistra) > altezzaColonna(destra), versoDestra);
}

// No windows are opened, so this test runs under QCoreApplication instead of a full widget
// application.
QTEST_GUILESS_MAIN(TestRisorse)
#include "tst_risorse.moc"
