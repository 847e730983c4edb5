// The window in its two languages: Italian, its own, with no translation installed, and
// English once the program's translation is. Every text a person meets in the window, the
// sound settings and the picture windows changes, and the messages built from pieces
// read as whole English sentences.
#include "ProvaFinestra.h"

#include "finestre/About.h"
#include "finestre/Codice.h"
#include "finestre/Vespo.h"
#include "piattaforma/DialogoSuono.h"
#include "piattaforma/Lingua.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

// Every text of `radice` and what it holds, keyed by where it is: "path/to/object property".
// Objects without a name are told apart by their class and place among their siblings.
void raccogliTesti(const QObject *oggetto, const QString &percorso, QMap<QString, QString> &testi)
{
    const auto aggiungi = [&](const char *proprieta, const QString &testo) {
        if (!testo.isEmpty())
            testi.insert(percorso + u' ' + QLatin1String(proprieta), testo);
    };
    if (const auto *w = qobject_cast<const QWidget *>(oggetto)) {
        if (w->isWindow())
            aggiungi("windowTitle", w->windowTitle());
        aggiungi("toolTip", w->toolTip());
        aggiungi("accessibleName", w->accessibleName());
        aggiungi("accessibleDescription", w->accessibleDescription());
    }
    if (const auto *etichetta = qobject_cast<const QLabel *>(oggetto))
        aggiungi("text", etichetta->text());
    if (const auto *bottone = qobject_cast<const QAbstractButton *>(oggetto))
        aggiungi("text", bottone->text());
    if (const auto *menu = qobject_cast<const QMenu *>(oggetto))
        aggiungi("title", menu->title());
    if (const auto *azione = qobject_cast<const QAction *>(oggetto)) {
        aggiungi("text", azione->text());
        aggiungi("toolTip", azione->toolTip());
    }
    QMap<QString, int> visti;
    for (const QObject *figlio : oggetto->children()) {
        QString nome = figlio->objectName();
        if (nome.isEmpty())
            nome = QLatin1String(figlio->metaObject()->className());
        const int n = visti[nome]++;
        raccogliTesti(figlio, percorso + u'/' + nome + (n ? QStringLiteral("#%1").arg(n) : QString()), testi);
    }
}

} // namespace

class TestLingua : public ProvaFinestra {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void scelta_data();
    void scelta();
    void ogniTestoTradotto();
    void comandiInInglese_data();
    void comandiInInglese();

private:
    QMap<QString, QString> testiDiOgniFinestra();
    void inInglese();

    std::unique_ptr<QTranslator> m_inglese;
};

void TestLingua::init()
{
    apriFinestra();
}

void TestLingua::cleanup()
{
    chiudiFinestra();
    if (m_inglese)
        QCoreApplication::removeTranslator(m_inglese.get());
    m_inglese.reset();
}

// Switches to English and builds the window again in it.
void TestLingua::inInglese()
{
    m_inglese = puntilinea::traduzioniProgramma(puntilinea::Lingua::Inglese);
    QVERIFY2(m_inglese, "the English translation is not in the program");
    QVERIFY(QCoreApplication::installTranslator(m_inglese.get()));
    chiudiFinestra();
    apriFinestra();
}

void TestLingua::scelta_data()
{
    QTest::addColumn<QStringList>("lingue"); // the user's, as QLocale::uiLanguages() lists them
    QTest::addColumn<bool>("inglese");

    QTest::newRow("Italian") << QStringList{"it-IT", "it"} << false;
    QTest::newRow("C locale") << QStringList{"C"} << false;
    QTest::newRow("POSIX locale") << QStringList{"POSIX"} << false;
    QTest::newRow("nothing known") << QStringList() << false;
    QTest::newRow("American English") << QStringList{"en-US", "en"} << true;
    QTest::newRow("British English, then Italian") << QStringList{"en-GB", "it-IT"} << true;
    QTest::newRow("plain English") << QStringList{"en"} << true;
    QTest::newRow("Italian, then English") << QStringList{"it-IT", "en-US"} << false;
    QTest::newRow("German, then English: not translated, Italian") << QStringList{"de-DE", "en-US"} << false;
}

void TestLingua::scelta()
{
    QFETCH(QStringList, lingue);
    QFETCH(bool, inglese);
    QCOMPARE(puntilinea::linguaPreferita(lingue) == puntilinea::Lingua::Inglese, inglese);
}

QMap<QString, QString> TestLingua::testiDiOgniFinestra()
{
    QMap<QString, QString> testi;
    raccogliTesti(m_finestra.get(), QStringLiteral("FormMain"), testi);
    puntilinea::DialogoSuono suono(m_finestra.get());
    raccogliTesti(&suono, QStringLiteral("DialogoSuono"), testi);
    TFormVespo vespo(m_finestra.get());
    raccogliTesti(&vespo, QStringLiteral("FormVespo"), testi);
    TFormAbout about(m_finestra.get());
    raccogliTesti(&about, QStringLiteral("FormAbout"), testi);
    TCodiceForm codice(m_finestra.get());
    raccogliTesti(&codice, QStringLiteral("CodiceForm"), testi);
    return testi;
}

// A text that is the same in both languages and not one of the few that should be was
// left out of the translation.
void TestLingua::ogniTestoTradotto()
{
    const QMap<QString, QString> italiani = testiDiOgniFinestra();
    QVERIFY(italiani.size() > 40);
    QCOMPARE(italiani.value(QStringLiteral("FormMain/MainMenu1/File1/Apri1 text")), QStringLiteral("&Apri"));
    inInglese();
    const QMap<QString, QString> inglesi = testiDiOgniFinestra();
    QCOMPARE(inglesi.keys(), italiani.keys());

    // The same in both: names, the words the menus' tooltips repeat, and Qt's own buttons,
    // which this test leaves in Qt's English in both languages.
    const QStringList uguali = {"Puntilinea", "&File", "File", "&Info", "Info", "Morse", "Volume", "Info...",
                                "Vespo Info...", "Morse Code", "Puntilinea 2.0", "&About Puntilinea 2.1",
                                "About Puntilinea 2.1", "OK", "Cancel"};
    QStringList nonTradotti;
    for (auto i = italiani.cbegin(); i != italiani.cend(); ++i) {
        if (inglesi.value(i.key()) == i.value() && !uguali.contains(i.value()))
            nonTradotti << i.key() + QStringLiteral(": ") + i.value();
    }
    QVERIFY2(nonTradotti.isEmpty(), qPrintable(nonTradotti.join(u'\n')));
    QCOMPARE(inglesi.value(QStringLiteral("FormMain/MainMenu1/File1/Apri1 text")), QStringLiteral("&Open"));
}

void TestLingua::comandiInInglese_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("morse");
    QTest::addColumn<QStringList>("registro");
    QTest::addColumn<QString>("riga"); // the message line after

    QTest::newRow("one character") << "e" << "" << QStringList{"riepilogo: 1 character translated into 1."}
                                   << "Translation into Morse complete";
    QTest::newRow("the Morse pane asked about first")
        << "SOS" << "ciao" << QStringList{"domanda: Save the Morse text before translating?",
                                          "riepilogo: 3 characters translated into 13."}
        << "Translation into Morse complete";
}

// The translate command end to end in English: the question made of pieces, the summary
// in the singular and the plural, the message line.
void TestLingua::comandiInInglese()
{
    QFETCH(QString, testo);
    QFETCH(QString, morse);
    QFETCH(QStringList, registro);
    QFETCH(QString, riga);
    inInglese();
    TFormMain &f = *m_finestra;
    QCOMPARE(f.BitBtnTestoMorse->toolTip(), QStringLiteral("Translate into Morse..."));
    QVERIFY(f.MemoTesto->impostaTesto(testo));
    QVERIFY(f.MemoMorse->impostaTesto(morse));
    m_dialoghi->rispondi(u"N");
    if (morse.isEmpty())
        m_dialoghi->risposte.clear();

    f.BitBtnTestoMorse->click();

    QCOMPARE(m_dialoghi->registro, registro);
    QCOMPARE(messaggio(), riga);
}

QTEST_MAIN(TestLingua)
#include "tst_lingua.moc"
