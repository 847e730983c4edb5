// The sound settings dialog, the settings kept between runs, and the real dialog shown
// through DialoghiQt and answered from the keyboard.
#include "piattaforma/DialoghiQt.h"
#include "piattaforma/DialogoSuono.h"

#include <QApplication>
#include <QLabel>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace puntilinea;

namespace {

// volume is compared with 1 added to both sides because qFuzzyCompare cannot compare against 0,
// and 0 is a value read back in the "below the ranges" row.
bool stesse(const puntilinea::ImpostazioniSuono &a, const puntilinea::ImpostazioniSuono &b)
{
    return a.wpm == b.wpm && a.wpmComplessiva == b.wpmComplessiva && a.frequenza == b.frequenza
           && qFuzzyCompare(1 + a.volume, 1 + b.volume) && a.campionamento == b.campionamento;
}

// Used only in failure messages; campionamento is not printed.
QString descrivi(const puntilinea::ImpostazioniSuono &i)
{
    return QStringLiteral("W %1, F %2, %3 Hz, volume %4").arg(i.wpm).arg(i.wpmComplessiva).arg(i.frequenza).arg(i.volume);
}

} // namespace

// This registration is what lets the struct be a QTest data column in conservate_data.
Q_DECLARE_METATYPE(puntilinea::ImpostazioniSuono)

class TestDialogoSuono : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_impostazioni.reset(); }

    void campi_data();
    void campi();
    void complessivaSegueW_data();
    void complessivaSegueW();
    void conservate_data();
    void conservate();
    void dialogoVero_data();
    void dialogoVero();

private:
    std::unique_ptr<QTemporaryDir> m_impostazioni;
};

void TestDialogoSuono::init()
{
    // Each test function gets an empty temporary folder as the user-scope settings path, so every
    // read starts with nothing stored. cleanup deletes the folder afterwards.
    m_impostazioni = std::make_unique<QTemporaryDir>();
    QVERIFY(m_impostazioni->isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_impostazioni->path());
}

void TestDialogoSuono::campi_data()
{
    QTest::addColumn<QByteArray>("nome");
    QTest::addColumn<QString>("etichetta");
    QTest::addColumn<QString>("nomeAccessibile");
    QTest::addColumn<int>("minimo");
    QTest::addColumn<int>("massimo");
    QTest::addColumn<int>("predefinito");
    // The overall speed's maximum of 20 is the default character speed, because F is bounded by W.
    QTest::newRow("character speed") << QByteArray("SpinWpm") << "&Velocità dei caratteri:" << "Velocità dei caratteri" << 5 << 60 << 20;
    QTest::newRow("overall speed, up to W") << QByteArray("SpinComplessiva") << "Velocità &complessiva:" << "Velocità complessiva" << 5 << 20 << 20;
    QTest::newRow("tone") << QByteArray("SpinTono") << "&Tono:" << "Tono" << 300 << 1200 << 600;
    QTest::newRow("volume") << QByteArray("SpinVolume") << "V&olume:" << "Volume" << 0 << 100 << 80;
}

void TestDialogoSuono::campi()
{
    QFETCH(QByteArray, nome);
    QFETCH(QString, etichetta);
    QFETCH(QString, nomeAccessibile);
    QFETCH(int, minimo);
    QFETCH(int, massimo);
    QFETCH(int, predefinito);
    DialogoSuono dialogo;
    // With nothing stored, these are the defaults that the predefinito column expects.
    dialogo.impostaValori(LeggiImpostazioniSuono());
    QCOMPARE(dialogo.windowTitle(), QStringLiteral("Impostazioni suono"));
    auto *spin = dialogo.findChild<QSpinBox *>(QLatin1String(nome));
    QVERIFY(spin);
    QCOMPARE(spin->minimum(), minimo);
    QCOMPARE(spin->maximum(), massimo);
    QCOMPARE(spin->value(), predefinito);
    QCOMPARE(spin->accessibleName(), nomeAccessibile);
    // Its label names it and takes the focus there with its mnemonic.
    const QList<QLabel *> etichette = dialogo.findChildren<QLabel *>();
    // The label is found through its buddy rather than by name. Its text keeps the '&' mnemonic,
    // while the accessible name has none.
    const auto label = std::find_if(etichette.begin(), etichette.end(), [spin](QLabel *l) { return l->buddy() == spin; });
    QVERIFY(label != etichette.end());
    QCOMPARE((*label)->text(), etichetta);
}

void TestDialogoSuono::complessivaSegueW_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("f");
    QTest::addColumn<int>("nuovaW");
    QTest::addColumn<int>("fAttesa");
    QTest::addColumn<int>("fData"); // as valori() gives it: 0 is "the same as W"
    // Row 4 traced: W 20 with F 15, then W drops to 8, so F is capped to 8. F is now equal to W,
    // so valori() gives 0.
    QTest::newRow("F at W follows W up") << 20 << 20 << 30 << 30 << 0;
    QTest::newRow("F at W follows W down") << 20 << 20 << 12 << 12 << 0;
    QTest::newRow("F below W stays when W rises") << 20 << 10 << 25 << 10 << 10;
    QTest::newRow("F below W is capped when W falls below it") << 20 << 15 << 8 << 8 << 0;
}

void TestDialogoSuono::complessivaSegueW()
{
    QFETCH(int, w);
    QFETCH(int, f);
    QFETCH(int, nuovaW);
    QFETCH(int, fAttesa);
    QFETCH(int, fData);
    DialogoSuono dialogo;
    // The fields not named keep the struct's own initial values.
    dialogo.impostaValori({.wpm = w, .wpmComplessiva = f});
    QCOMPARE(dialogo.SpinComplessiva->value(), f);
    dialogo.SpinWpm->setValue(nuovaW);
    QCOMPARE(dialogo.SpinComplessiva->value(), fAttesa);
    // The maximum of F tracks W whatever happened to F's value.
    QCOMPARE(dialogo.SpinComplessiva->maximum(), nuovaW);
    QCOMPARE(dialogo.valori().wpm, nuovaW);
    QCOMPARE(dialogo.valori().wpmComplessiva, fData);
}

void TestDialogoSuono::conservate_data()
{
    QTest::addColumn<puntilinea::ImpostazioniSuono>("scritte");
    QTest::addColumn<puntilinea::ImpostazioniSuono>("lette");
    // Each row gives what is written and what is read back. Out-of-range values come back clamped:
    // 90 to 60, 2 to 5, 5000 to 1200, 1.5 to 1.0, 1 to 5, 100 to 300, and -1 to 0. An F of 0 is
    // kept as 0.
    QTest::newRow("Farnsworth 18/5 at 700 Hz") << puntilinea::ImpostazioniSuono{18, 5, 700, 0.5}
                                              << puntilinea::ImpostazioniSuono{18, 5, 700, 0.5};
    QTest::newRow("F equal to W is kept as the same") << puntilinea::ImpostazioniSuono{25, 25, 600, 1.0}
                                                      << puntilinea::ImpostazioniSuono{25, 0, 600, 1.0};
    QTest::newRow("out of range, brought within it") << puntilinea::ImpostazioniSuono{90, 2, 5000, 1.5}
                                                     << puntilinea::ImpostazioniSuono{60, 5, 1200, 1.0};
    QTest::newRow("below the ranges") << puntilinea::ImpostazioniSuono{1, 0, 100, -1}
                                      << puntilinea::ImpostazioniSuono{5, 0, 300, 0};
}

void TestDialogoSuono::conservate()
{
    QFETCH(puntilinea::ImpostazioniSuono, scritte);
    QFETCH(puntilinea::ImpostazioniSuono, lette);
    // These are the defaults read from the empty settings; wpmComplessiva 0 means the same as W.
    QVERIFY(stesse(LeggiImpostazioniSuono(), {20, 0, 600, 0.8})); // nothing kept yet
    ScriviImpostazioniSuono(scritte);
    const puntilinea::ImpostazioniSuono risultato = LeggiImpostazioniSuono();
    QVERIFY2(stesse(risultato, lette), qPrintable(descrivi(risultato)));
}

void TestDialogoSuono::dialogoVero_data()
{
    QTest::addColumn<int>("tasto");
    QTest::addColumn<bool>("accettato");
    QTest::newRow("Enter keeps the values typed") << int(Qt::Key_Return) << true;
    QTest::newRow("Esc cancels") << int(Qt::Key_Escape) << false;
}

void TestDialogoSuono::dialogoVero()
{
    QFETCH(int, tasto);
    QFETCH(bool, accettato);
    // The answer is given from a timer, as in the other dialog tests, because the dialog call
    // below blocks in its modal loop.
    QTimer::singleShot(0, qApp, [tasto] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        auto *dialogo = qobject_cast<DialogoSuono *>(QApplication::activeModalWidget());
        QVERIFY(dialogo);
        // 650 is the frequenza passed in the call below.
        QCOMPARE(dialogo->SpinTono->value(), 650); // shown with the values given
        dialogo->SpinWpm->setFocus();
        // selectAll makes the typed "30" replace the value in the field instead of adding to it.
        dialogo->SpinWpm->selectAll();
        QTest::keyClicks(dialogo->SpinWpm, QStringLiteral("30"));
        QTest::keyClick(dialogo->SpinWpm, Qt::Key(tasto));
    });
    DialoghiQt dialoghi;
    const std::optional<puntilinea::ImpostazioniSuono> scelte = dialoghi.impostazioniSuono(nullptr, {.frequenza = 650});
    // Esc gives no value at all, while Enter gives the values shown. F then follows W up to 30 and
    // comes back as 0.
    QCOMPARE(scelte.has_value(), accettato);
    if (accettato)
        QVERIFY2(stesse(*scelte, {30, 0, 650, 1.0}), qPrintable(descrivi(*scelte)));
}

QTEST_MAIN(TestDialogoSuono)
#include "tst_dialogosuono.moc"
