// Saving, opening, closing and leaving, through the scripted dialog layer and files in
// a temporary folder.
#include "DialoghiCopione.h"
#include "Main.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace {

// "SNA" as the answers Yes, No, Cancel.
std::deque<Risposta> risposte(const QString &sigle)
{
    // Unlike rispondi in the scripted dialogs, this checks no letter: anything other than 'S' or
    // 'N' becomes Cancel. "NA" gives No, then Cancel, consumed in that order.
    std::deque<Risposta> r;
    for (const QChar c : sigle)
        r.push_back(c == u'S' ? Risposta::Si : c == u'N' ? Risposta::No : Risposta::Annulla);
    return r;
}

} // namespace

// Each test starts from a fresh window on the scripted dialog layer and a fresh temporary folder.
// It scripts answers and file choices, fires a menu action or button, then compares the dialog
// record, file contents, bound paths, window title and status line.
class TestDocumenti : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void salva_data();
    void salva();
    void annullaSostituzionePoiSalva();
    void domanda_data();
    void domanda();
    void siConDialogoAnnullato();
    void percorsoBreve_data();
    void percorsoBreve();
    void nomeFile_data();
    void nomeFile();
    void apri_data();
    void apri();
    void apriAnnullato();
    void filtroApertura();
    void apriFileIlleggibile();
    void dueDomande_data();
    void dueDomande();
    void chiusuraFinestra_data();
    void chiusuraFinestra();
    void fineSessione();
    void logoutAnnullato();
    void testoScrittoPrimaDelMorse();
    void siPoiAnnulla();
    void chiudiPannelliVuotiLegati();
    void titoloConSegnaposto();
    void cartellaMancante();
    void scritturaInterrotta();
    void erroreFermaIlComando();
    void tuttiIByte();

private:
    // Every name in the test tables resolves inside the per-test temporary folder, so the tests
    // only read and write files there.
    QString percorso(const QString &nome) const { return m_cartella->filePath(nome); }
    void scriviFile(const QString &nome, const QByteArray &contenuto) const
    {
        QFile f(percorso(nome));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenuto);
    }
    QByteArray leggiFile(const QString &nome) const
    {
        // Yields the marker "<mancante>" for a file that cannot be opened. A table row can then
        // state that a file must not exist, as "m.mrs=<mancante>" does.
        QFile f(percorso(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<mancante>");
    }
    // A name from a test table as a path in the folder; "" stays "", "-" a cancel.
    std::optional<QString> scelta(const QString &nome) const
    {
        // The comparison holds only for the one-character name "-". That name scripts a cancelled
        // dialog as std::nullopt; any other name becomes a chosen path in the folder.
        return nome == u'-' ? std::nullopt : std::optional<QString>(percorso(nome));
    }
    QString messaggio() const { return m_finestra->StatusBar1->testoPannello(0); }
    QString eseguito(const QString &nome) const
    {
        // Builds the expected status line with the program's own PercorsoBreve, so a long
        // temporary path is shortened the same way on both sides.
        return QStringLiteral("Salvataggio di ") + TFormMain::PercorsoBreve(percorso(nome)) + QStringLiteral(" eseguito.");
    }

    // The window holds the dialog layer by reference, so the dialogs must be created before the
    // window and destroyed after it.
    std::unique_ptr<QTemporaryDir> m_cartella;
    std::unique_ptr<DialoghiCopione> m_dialoghi;
    std::unique_ptr<TFormMain> m_finestra;
};

void TestDocumenti::init()
{
    m_cartella = std::make_unique<QTemporaryDir>();
    QVERIFY(m_cartella->isValid());
    m_dialoghi = std::make_unique<DialoghiCopione>();
    // The window is built on the scripted dialogs alone; every question, error and file dialog it
    // raises lands in m_dialoghi->registro.
    m_finestra = std::make_unique<TFormMain>(*m_dialoghi);
    m_finestra->show();
}

void TestDocumenti::cleanup()
{
    // sorpreso means the window asked something with no scripted answer; the joined record is
    // printed to show what was asked. The two empty checks catch answers a test scripted but the
    // program never asked for.
    QVERIFY2(!m_dialoghi->sorpreso, qPrintable(m_dialoghi->registro.join(u'\n')));
    QVERIFY(m_dialoghi->risposte.empty());
    QVERIFY(m_dialoghi->fileScelti.empty());
    // Reset order mirrors creation: window first, then the dialogs it refers to, then the folder
    // holding its files.
    m_finestra.reset();
    m_dialoghi.reset();
    m_cartella.reset();
}

// One row per save scenario. Panes may be pre-bound to files, existing files may hold "vecchio",
// and answers and dialog choices are scripted. The row then states the exact dialog record, file
// contents, bindings, title and status it expects.
void TestDocumenti::salva_data()
{
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QByteArray>("testo");
    QTest::addColumn<QByteArray>("morse");
    QTest::addColumn<QString>("legatoTesto");
    QTest::addColumn<QString>("legatoMorse");
    QTest::addColumn<QStringList>("esistenti"); // files holding "vecchio" beforehand
    QTest::addColumn<QString>("risposte");
    QTest::addColumn<QStringList>("scelti");     // "-" cancels the dialog
    QTest::addColumn<QStringList>("registro");
    QTest::addColumn<QByteArrayList>("file");    // "name=content" afterwards
    QTest::addColumn<QString>("dopoTesto");
    QTest::addColumn<QString>("dopoMorse");
    QTest::addColumn<QString>("titolo");         // "" : unchanged
    QTest::addColumn<QString>("statoDi");        // file named by the status, "" : none

    const QString dTesto = QStringLiteral("salva: Salva il Testo come");
    const QString dMorse = QStringLiteral("salva: Salva il testo Morse come");
    const QString sostituire = QStringLiteral("domanda: File già esistente, sostituire?");

    QTest::newRow("Salva, both panes empty")
        << "Salva" << QByteArray() << QByteArray() << "" << "" << QStringList() << "" << QStringList()
        << QStringList() << QByteArrayList() << "" << "" << "" << "";
    // The bound text pane is written without a dialog. Only the unbound Morse pane gets one, and
    // title and status then name the last file saved, m.mrs.
    QTest::newRow("Salva, bound text then unbound Morse")
        << "Salva" << QByteArray("ab\r\nc") << QByteArray("\xB7-") << "t.txt" << "" << QStringList() << ""
        << QStringList{"m.mrs"} << QStringList{dMorse} << QByteArrayList{"t.txt=ab\r\nc", "m.mrs=\xB7-"}
        << "t.txt" << "m.mrs" << "m.mrs @ Puntilinea" << "m.mrs";
    QTest::newRow("Salva, both unbound")
        << "Salva" << QByteArray("ab\r\nc\r\n") << QByteArray("\xB7-/ -\xB7\xB7\xB7") << "" << "" << QStringList()
        << "" << QStringList{"t.txt", "m.mrs"} << QStringList{dTesto, dMorse}
        << QByteArrayList{"t.txt=ab\r\nc\r\n", "m.mrs=\xB7-/ -\xB7\xB7\xB7"} << "t.txt" << "m.mrs"
        << "m.mrs @ Puntilinea" << "m.mrs";
    // A pane holding only a line break counts as not empty, so it is saved.
    QTest::newRow("Salva, only a line break")
        << "Salva" << QByteArray("\r\n") << QByteArray() << "" << "" << QStringList() << "" << QStringList{"t.txt"}
        << QStringList{dTesto} << QByteArrayList{"t.txt=\r\n"} << "t.txt" << "" << "t.txt @ Puntilinea" << "t.txt";
    // "Salva Testo" on an empty text pane shows nothing and only clears the text binding; the
    // Morse binding stays m.mrs.
    QTest::newRow("Salva Testo, empty pane only unbinds")
        << "SalvaTesto" << QByteArray() << QByteArray("x") << "t.txt" << "m.mrs" << QStringList() << ""
        << QStringList() << QStringList() << QByteArrayList() << "" << "m.mrs" << "" << "";
    // "Salva Testo" shows its dialog even when bound. Cancelling it leaves the pane unbound, and
    // the old file keeps "vecchio".
    QTest::newRow("Salva Testo, bound, dialog cancelled")
        << "SalvaTesto" << QByteArray("nuovo") << QByteArray() << "t.txt" << "" << QStringList{"t.txt"} << ""
        << QStringList{"-"} << QStringList{dTesto} << QByteArrayList{"t.txt=vecchio"} << "" << "" << "" << "";
    QTest::newRow("replace: Yes")
        << "SalvaTesto" << QByteArray("nuovo") << QByteArray() << "" << "" << QStringList{"t.txt"} << "S"
        << QStringList{"t.txt"} << QStringList{dTesto, sostituire} << QByteArrayList{"t.txt=nuovo"} << "t.txt" << ""
        << "t.txt @ Puntilinea" << "t.txt";
    // No at the replace question shows the save dialog again, and the second name, n.txt, is the
    // one written and bound.
    QTest::newRow("replace: No, then a new name")
        << "SalvaTesto" << QByteArray("nuovo") << QByteArray() << "" << "" << QStringList{"t.txt"} << "N"
        << QStringList{"t.txt", "n.txt"} << QStringList{dTesto, sostituire, dTesto}
        << QByteArrayList{"t.txt=vecchio", "n.txt=nuovo"} << "n.txt" << "" << "n.txt @ Puntilinea" << "n.txt";
    QTest::newRow("replace: No, then cancelled")
        << "SalvaTesto" << QByteArray("nuovo") << QByteArray() << "" << "" << QStringList{"t.txt"} << "N"
        << QStringList{"t.txt", "-"} << QStringList{dTesto, sostituire, dTesto} << QByteArrayList{"t.txt=vecchio"}
        << "" << "" << "t.txt @ Puntilinea" << "t.txt";
    QTest::newRow("replace: Cancel")
        << "SalvaMorse" << QByteArray() << QByteArray("-") << "" << "" << QStringList{"m.mrs"} << "A"
        << QStringList{"m.mrs"} << QStringList{dMorse, sostituire} << QByteArrayList{"m.mrs=vecchio"} << "" << ""
        << "m.mrs @ Puntilinea" << "m.mrs";
    // The Morse pane was bound to m.mrs, yet "Salva Morse" asks for a name anyway. m.mrs is never
    // created.
    QTest::newRow("Salva Morse unbinds first")
        << "SalvaMorse" << QByteArray("t") << QByteArray("-") << "t.txt" << "m.mrs" << QStringList() << ""
        << QStringList{"n.mrs"} << QStringList{dMorse} << QByteArrayList{"n.mrs=-", "m.mrs=<mancante>"} << "t.txt"
        << "n.mrs" << "n.mrs @ Puntilinea" << "n.mrs";
    // Both dialogs show even though both panes were bound, and the new names replace both
    // bindings.
    QTest::newRow("Salva Tutto asks for both, bound or not")
        << "SalvaTutto" << QByteArray("t") << QByteArray("-") << "t.txt" << "m.mrs" << QStringList() << ""
        << QStringList{"a.txt", "b.mrs"} << QStringList{dTesto, dMorse} << QByteArrayList{"a.txt=t", "b.mrs=-"}
        << "a.txt" << "b.mrs" << "b.mrs @ Puntilinea" << "b.mrs";
}

void TestDocumenti::salva()
{
    QFETCH(QString, comando);
    QFETCH(QByteArray, testo);
    QFETCH(QByteArray, morse);
    QFETCH(QString, legatoTesto);
    QFETCH(QString, legatoMorse);
    QFETCH(QStringList, esistenti);
    QFETCH(QString, risposte);
    QFETCH(QStringList, scelti);
    QFETCH(QStringList, registro);
    QFETCH(QByteArrayList, file);
    QFETCH(QString, dopoTesto);
    QFETCH(QString, dopoMorse);
    QFETCH(QString, titolo);
    QFETCH(QString, statoDi);

    TFormMain &f = *m_finestra;
    for (const QString &nome : esistenti)
        scriviFile(nome, "vecchio");
    f.MemoTesto->impostaTesto(testo.toStdString());
    f.MemoMorse->impostaTesto(morse.toStdString());
    f.FileTesto = legatoTesto.isEmpty() ? QString() : percorso(legatoTesto);
    f.FileMorse = legatoMorse.isEmpty() ? QString() : percorso(legatoMorse);
    // A marker title, so the check at the end can tell a title the command set from one it left
    // alone.
    f.setWindowTitle(QStringLiteral("prima @ Puntilinea"));
    // The scope operator is needed: the QFETCH local named risposte hides the free function of the
    // same name.
    m_dialoghi->risposte = ::risposte(risposte);
    for (const QString &nome : scelti)
        m_dialoghi->fileScelti.push_back(scelta(nome));

    // Any command name not matched falls through to "Salva Tutto".
    QAction *voce = comando == u"Salva"        ? f.Salva1
                    : comando == u"SalvaTesto" ? f.SalvaTesto1
                    : comando == u"SalvaMorse" ? f.SalvaMorse1
                                               : f.SalvaTutto1;
    voce->trigger();

    QCOMPARE(m_dialoghi->registro, registro);
    for (const QByteArray &atteso : file) {
        // Splits at the first '=': "t.txt=ab\r\nc" gives the name "t.txt" and the expected content
        // "ab\r\nc".
        const qsizetype uguale = atteso.indexOf('=');
        QCOMPARE(leggiFile(QString::fromLatin1(atteso.left(uguale))), atteso.mid(uguale + 1));
    }
    QCOMPARE(f.FileTesto, dopoTesto.isEmpty() ? QString() : percorso(dopoTesto));
    QCOMPARE(f.FileMorse, dopoMorse.isEmpty() ? QString() : percorso(dopoMorse));
    QCOMPARE(f.windowTitle(), titolo.isEmpty() ? QStringLiteral("prima @ Puntilinea") : titolo);
    QCOMPARE(messaggio(), statoDi.isEmpty() ? QString() : eseguito(statoDi));
    // Each file dialog shown must carry the extension of its filter: a filter ending in "*.txt"
    // expects ".txt", any other ".mrs".
    for (const DialogoFile &d : m_dialoghi->dialoghiMostrati)
        QCOMPARE(d.estensione, d.filtro.endsWith(QLatin1String("*.txt")) ? QStringLiteral(".txt") : QStringLiteral(".mrs"));
}

void TestDocumenti::annullaSostituzionePoiSalva()
{
    // After a declined replacement the pane is unbound, so "Salva" asks again instead of
    // writing the declined file.
    scriviFile(QStringLiteral("t.txt"), "vecchio");
    m_finestra->MemoTesto->impostaTesto("nuovo");
    // The first choice answers "Salva Testo" and meets the replace question. The second, a cancel,
    // answers the dialog the button shows afterwards.
    m_dialoghi->fileScelti = {percorso(QStringLiteral("t.txt")), std::nullopt};
    m_dialoghi->risposte = {Risposta::Annulla};
    m_finestra->SalvaTesto1->trigger();
    m_finestra->BitBtnSalva->click();
    // The last record entry is the dialog itself, not a write, and t.txt still holds its old
    // content.
    QCOMPARE(m_dialoghi->registro.last(), QStringLiteral("salva: Salva il Testo come"));
    QCOMPARE(leggiFile(QStringLiteral("t.txt")), QByteArray("vecchio"));
}

// A bound pane's question names its file. An unbound one names the pane, "il testo" or "il testo
// Morse". The row's ending is appended to either.
void TestDocumenti::domanda_data()
{
    QTest::addColumn<bool>("morse");
    QTest::addColumn<QString>("legato");
    QTest::addColumn<QString>("finale");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("unbound Morse, translate") << true << "" << " prima di tradurre?"
                                              << "Salvare il testo Morse prima di tradurre?";
    QTest::newRow("bound Morse, translate") << true << "prova.mrs" << " prima di tradurre?"
                                            << "Salvare le modifiche a prova.mrs prima di tradurre?";
    QTest::newRow("unbound text, translate back") << false << "" << " prima di tradurre dal Morse?"
                                                  << "Salvare il testo prima di tradurre dal Morse?";
    QTest::newRow("bound text, close") << false << "lettera.txt" << " prima di chiudere?"
                                       << "Salvare le modifiche a lettera.txt prima di chiudere?";
    QTest::newRow("unbound Morse, open") << true << "" << " prima di aprire?" << "Salvare il testo Morse prima di aprire?";
    QTest::newRow("unbound text, leave") << false << "" << " prima di uscire?" << "Salvare il testo prima di uscire?";
}

void TestDocumenti::domanda()
{
    QFETCH(bool, morse);
    QFETCH(QString, legato);
    QFETCH(QString, finale);
    QFETCH(QString, atteso);
    TFormMain &f = *m_finestra;
    Pannello *pannello = morse ? f.MemoMorse : f.MemoTesto;
    (morse ? f.FileMorse : f.FileTesto) = legato.isEmpty() ? QString() : percorso(legato);

    // An empty pane is not asked about even when bound: ChiediSalvataggio gives Nessuna and
    // records nothing.
    QCOMPARE(f.ChiediSalvataggio(pannello, finale), Risposta::Nessuna); // empty: nothing asked
    QVERIFY(m_dialoghi->registro.isEmpty());

    pannello->impostaTesto("x");
    // The scripted No comes back to the caller unchanged, and exactly one question is recorded.
    m_dialoghi->risposte = {Risposta::No};
    QCOMPARE(f.ChiediSalvataggio(pannello, finale), Risposta::No);
    QCOMPARE(m_dialoghi->registro, QStringList{QStringLiteral("domanda: ") + atteso});
}

void TestDocumenti::siConDialogoAnnullato()
{
    m_finestra->MemoTesto->impostaTesto("x");
    m_dialoghi->risposte = {Risposta::Si};
    m_dialoghi->fileScelti = {std::nullopt};
    // The Yes is returned even though the save dialog was cancelled. Nothing is written, and the
    // pane stays unbound.
    QCOMPARE(m_finestra->ChiediSalvataggio(m_finestra->MemoTesto, QStringLiteral(" prima di chiudere?")), Risposta::Si);
    QVERIFY(m_finestra->FileTesto.isEmpty());
    // QDir::isEmpty checks that the temporary folder holds no entries at all.
    QVERIFY(QDir(m_cartella->path()).isEmpty());
}

// The cut-over lies at 50 characters. From there on "..." is prefixed: a 50-character path stays
// whole after the dots, while a longer one keeps only its last 51.
void TestDocumenti::percorsoBreve_data()
{
    QTest::addColumn<int>("lunghezza");
    QTest::addColumn<int>("mostrati"); // characters of the path shown, from its end
    QTest::addColumn<bool>("puntini");
    QTest::newRow("49: whole") << 49 << 49 << false;
    QTest::newRow("50: dots and all 50") << 50 << 50 << true;
    QTest::newRow("60: dots and last 51") << 60 << 51 << true;
    QTest::newRow("120: dots and last 51") << 120 << 51 << true;
}

void TestDocumenti::percorsoBreve()
{
    QFETCH(int, lunghezza);
    QFETCH(int, mostrati);
    QFETCH(bool, puntini);
    QString percorso;
    // Letters cycle a..z, so the kept tail is compared as specific characters. For 60 it is the 51
    // ending at index 59.
    for (int i = 0; i < lunghezza; ++i)
        percorso += QChar(u'a' + i % 26);
    const QString breve = TFormMain::PercorsoBreve(percorso);
    QCOMPARE(breve, (puntini ? QStringLiteral("...") : QString()) + percorso.right(mostrati));
}

// Only '/' separates: a path ending in '/' has an empty name, and a backslash stays part of the
// name.
void TestDocumenti::nomeFile_data()
{
    QTest::addColumn<QString>("percorso");
    QTest::addColumn<QString>("nome");
    QTest::newRow("full path") << "/home/anna/lettera.txt" << "lettera.txt";
    QTest::newRow("no separator") << "lettera.txt" << "lettera.txt";
    QTest::newRow("ends in separator") << "/home/anna/" << "";
    QTest::newRow("backslash is an ordinary character") << "/tmp/a\\b.txt" << "a\\b.txt";
}

void TestDocumenti::nomeFile()
{
    QFETCH(QString, percorso);
    QFETCH(QString, nome);
    QCOMPARE(TFormMain::NomeFile(percorso), nome);
}

// The pane is chosen by how the name ends, case-sensitively and with no dot required. A name
// ending in neither "txt" nor "mrs" fills no pane, yet still sets the title and status.
void TestDocumenti::apri_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<int>("pannello"); // 0 none, 1 text, 2 Morse
    QTest::addColumn<QByteArray>("atteso");
    QTest::newRow("txt into the text pane") << "lettera.txt" << QByteArray("ab\r\nc") << 1 << QByteArray("ab\r\nc");
    QTest::newRow("mrs into the Morse pane") << "prova.mrs" << QByteArray("\xB7-/ -\xB7\xB7\xB7") << 2
                                             << QByteArray("\xB7-/ -\xB7\xB7\xB7");
    QTest::newRow("NOTE.TXT: ending is case-sensitive") << "NOTE.TXT" << QByteArray("x") << 0 << QByteArray();
    QTest::newRow("memotxt: no dot needed") << "memotxt" << QByteArray("memo") << 1 << QByteArray("memo");
    QTest::newRow("LF line breaks") << "lf.txt" << QByteArray("a\nb\n") << 1 << QByteArray("a\r\nb\r\n");
    QTest::newRow("CR line breaks") << "cr.txt" << QByteArray("a\rb") << 1 << QByteArray("a\r\nb");
    // The explicit length keeps the embedded zero byte and the bytes after it in the written file.
    QTest::newRow("a zero byte ends the text") << "zero.mrs" << QByteArray("-\xB7\0---", 6) << 2 << QByteArray("-\xB7");
}

void TestDocumenti::apri()
{
    QFETCH(QString, nome);
    QFETCH(QByteArray, contenuto);
    QFETCH(int, pannello);
    QFETCH(QByteArray, atteso);
    TFormMain &f = *m_finestra;
    scriviFile(nome, contenuto);
    // Both panes are bound but empty, so opening asks nothing. Afterwards only the pane that
    // received the file stays bound.
    f.FileTesto = percorso(QStringLiteral("vecchio.txt")); // bound, yet empty: nothing asked
    f.FileMorse = percorso(QStringLiteral("vecchio.mrs"));
    m_dialoghi->fileScelti = {percorso(nome)};

    f.BitBtnApri->click();

    // The open dialog's filter is the two description|pattern pairs joined by '|'.
    QCOMPARE(m_dialoghi->registro, QStringList{QStringLiteral("apri: File di testo|*.txt|File Morse|*.mrs")});
    QCOMPARE(QByteArray::fromStdString(f.MemoTesto->testo()), pannello == 1 ? atteso : QByteArray());
    QCOMPARE(QByteArray::fromStdString(f.MemoMorse->testo()), pannello == 2 ? atteso : QByteArray());
    QCOMPARE(f.FileTesto, pannello == 1 ? percorso(nome) : QString());
    QCOMPARE(f.FileMorse, pannello == 2 ? percorso(nome) : QString());
    QCOMPARE(f.windowTitle(), nome + QStringLiteral(" @ Puntilinea"));
    QCOMPARE(messaggio(), QStringLiteral("Caricamento di ") + TFormMain::PercorsoBreve(percorso(nome)) + QStringLiteral(" eseguito."));
}

void TestDocumenti::apriAnnullato()
{
    TFormMain &f = *m_finestra;
    f.FileTesto = percorso(QStringLiteral("a.txt"));
    f.setWindowTitle(QStringLiteral("a.txt @ Puntilinea"));
    f.MemoTesto->impostaTesto("testo");
    // One answer is enough: only the text pane holds anything. Its No discards it before the open
    // dialog is cancelled.
    m_dialoghi->risposte = {Risposta::No};
    m_dialoghi->fileScelti = {std::nullopt};
    f.Apri1->trigger();
    // The cancelled open still leaves the panes cleared, unbound and the title bare.
    QVERIFY(f.MemoTesto->testo().empty());
    QVERIFY(f.FileTesto.isEmpty());
    QCOMPARE(f.windowTitle(), QStringLiteral("Puntilinea"));
}

void TestDocumenti::filtroApertura()
{
    scriviFile(QStringLiteral("a.txt"), "a");
    m_dialoghi->fileScelti = {percorso(QStringLiteral("a.txt")), std::nullopt};
    // The first dialog returns a.txt with filter pair 1 chosen.
    m_dialoghi->filtriScelti = {1};
    m_finestra->Apri1->trigger();
    // Scripted only now: after the first open the text pane holds "a", so the second open asks
    // about it before showing its dialog.
    m_dialoghi->risposte = {Risposta::No};
    m_finestra->Apri1->trigger();
    // The first open dialog starts on pair 2, "File Morse", and has no title.
    QCOMPARE(m_dialoghi->dialoghiMostrati.at(0).indiceFiltro, 2); // "File Morse" the first time
    QCOMPARE(m_dialoghi->dialoghiMostrati.at(1).indiceFiltro, 1); // then the pair last used
    QVERIFY(m_dialoghi->dialoghiMostrati.at(0).titolo.isEmpty());
    // The second open dialog starts at the file last opened.
    QCOMPARE(m_dialoghi->dialoghiMostrati.at(1).percorso, percorso(QStringLiteral("a.txt")));
}

void TestDocumenti::apriFileIlleggibile()
{
    TFormMain &f = *m_finestra;
    const QString mancante = percorso(QStringLiteral("mancante.txt"));
    m_dialoghi->fileScelti = {mancante};
    f.Apri1->trigger();
    QCOMPARE(m_dialoghi->registro.last(), QStringLiteral("errore: Cannot open file ") + mancante + u'.');
    // The status stops at "in corso" because the load never finished, and the title stays bare.
    QCOMPARE(messaggio(), QStringLiteral("Caricamento di ") + TFormMain::PercorsoBreve(mancante) + QStringLiteral(" in corso."));
    QCOMPARE(f.windowTitle(), QStringLiteral("Puntilinea"));
    // Left unbound: a later "Salva" must not overwrite a file the pane never showed.
    QVERIFY(f.FileTesto.isEmpty());
}

// Text pane unbound, Morse pane bound to m.mrs, both holding text. Questions come text first, then
// Morse, and a Cancel at either stops the command there.
void TestDocumenti::dueDomande_data()
{
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QString>("risposte");
    QTest::addColumn<int>("domande");
    QTest::addColumn<bool>("avanti"); // the command went ahead
    QTest::newRow("open: Cancel at text") << "Apri" << "A" << 1 << false;
    QTest::newRow("open: No, Cancel at Morse") << "Apri" << "NA" << 2 << false;
    QTest::newRow("open: No, No") << "Apri" << "NN" << 2 << true;
    QTest::newRow("close: Cancel at text") << "Chiudi" << "A" << 1 << false;
    QTest::newRow("close: No, Cancel at Morse") << "Chiudi" << "NA" << 2 << false;
    QTest::newRow("close: No, No") << "Chiudi" << "NN" << 2 << true;
    // Yes at the text pane opens its save dialog, scripted as cancelled. The No at the Morse pane
    // then lets the close go ahead.
    QTest::newRow("close: Yes and Cancel in the dialog, then No") << "Chiudi" << "SN" << 2 << true;
}

void TestDocumenti::dueDomande()
{
    QFETCH(QString, comando);
    QFETCH(QString, risposte);
    QFETCH(int, domande);
    QFETCH(bool, avanti);
    TFormMain &f = *m_finestra;
    f.MemoTesto->impostaTesto("testo");
    f.MemoMorse->impostaTesto("-");
    f.FileMorse = percorso(QStringLiteral("m.mrs"));
    m_dialoghi->risposte = ::risposte(risposte);
    // Each Yes at the unbound text pane shows a save dialog, which needs a scripted choice.
    if (risposte.startsWith(u'S'))
        m_dialoghi->fileScelti.push_back(std::nullopt); // the unbound text pane's dialog
    // An open that goes ahead shows the open dialog, cancelled here so no file is loaded.
    if (comando == u"Apri" && avanti)
        m_dialoghi->fileScelti.push_back(std::nullopt);
    (comando == u"Apri" ? f.BitBtnApri : f.BitBtnChiudi)->click();

    const QString finale = comando == u"Apri" ? QStringLiteral(" prima di aprire?") : QStringLiteral(" prima di chiudere?");
    QStringList attese{QStringLiteral("domanda: Salvare il testo") + finale,
                       QStringLiteral("domanda: Salvare le modifiche a m.mrs") + finale};
    QStringList chieste = m_dialoghi->registro.filter(QStringLiteral("domanda: "));
    // Only the questions are compared, a prefix of the two expected ones as long as "domande".
    QCOMPARE(chieste, attese.mid(0, domande));
    // Went ahead exactly when the text pane was cleared and the Morse binding dropped.
    QCOMPARE(f.MemoTesto->testo().empty(), avanti);
    QCOMPARE(f.FileMorse.isEmpty(), avanti);
}

void TestDocumenti::chiusuraFinestra_data()
{
    QTest::addColumn<QString>("risposte");
    QTest::addColumn<bool>("chiusa");
    QTest::newRow("Cancel keeps the window") << "NA" << false;
    QTest::newRow("No, No closes it") << "NN" << true;
    QTest::newRow("Cancel at the first question") << "A" << false;
}

void TestDocumenti::chiusuraFinestra()
{
    QFETCH(QString, risposte);
    QFETCH(bool, chiusa);
    TFormMain &f = *m_finestra;
    f.MemoTesto->impostaTesto("t");
    f.MemoMorse->impostaTesto("-");
    m_dialoghi->risposte = ::risposte(risposte);
    // Esci1 closes the window, so a refused close leaves it visible.
    f.Esci1->trigger();
    QCOMPARE(f.isVisible(), !chiusa);
    // Each request asked once per pane, never twice.
    QCOMPARE(m_dialoghi->registro.filter(QStringLiteral(" prima di uscire?")).size(), risposte.size());
    if (!chiusa) {
        // The close box goes the same way.
        m_dialoghi->risposte = {Risposta::No, Risposta::No};
        // close() gives true only when the close was accepted.
        QVERIFY(f.close());
        QVERIFY(!f.isVisible());
    }
}

void TestDocumenti::fineSessione()
{
    TFormMain &f = *m_finestra;
    f.MemoTesto->impostaTesto("t");
    m_dialoghi->risposte = {Risposta::Annulla};
    // FineSessione gives whether the session may end: Cancel refuses it, No allows it.
    QVERIFY(!f.FineSessione());
    m_dialoghi->risposte = {Risposta::No};
    QVERIFY(f.FineSessione());
    // The ending session then closes the window without asking again.
    QVERIFY(f.close());
    // Two questions, both from FineSessione; the close itself adds none.
    QCOMPARE(m_dialoghi->registro.size(), 2);
}

void TestDocumenti::logoutAnnullato()
{
    // The session's end was agreed to and then called off: text typed afterwards is
    // asked about again when the window closes.
    TFormMain &f = *m_finestra;
    f.MemoTesto->impostaTesto("t");
    m_dialoghi->risposte = {Risposta::No};
    // The session end is agreed to, yet the window stays open and its text is then changed.
    QVERIFY(f.FineSessione());
    f.MemoTesto->impostaTesto("altro");
    m_dialoghi->risposte = {Risposta::Annulla};
    QVERIFY(!f.close());
    // The second question comes from the close, and its Cancel keeps the window.
    QCOMPARE(m_dialoghi->registro.size(), 2);
}

void TestDocumenti::testoScrittoPrimaDelMorse()
{
    // "Salva" finishes the text pane, file written, before the Morse pane's dialog.
    TFormMain &f = *m_finestra;
    f.MemoTesto->impostaTesto("t");
    f.MemoMorse->impostaTesto("-");
    m_dialoghi->fileScelti = {percorso(QStringLiteral("t.txt")), percorso(QStringLiteral("m.mrs"))};
    QByteArrayList sulDisco;
    // Runs while each file dialog is up: at the text dialog t.txt does not exist yet, and at the
    // Morse dialog it already holds "t".
    m_dialoghi->duranteDialogoFile = [&] { sulDisco << leggiFile(QStringLiteral("t.txt")); };
    f.Salva1->trigger();
    QCOMPARE(sulDisco, (QByteArrayList{"<mancante>", "t"}));
}

void TestDocumenti::siPoiAnnulla()
{
    // Yes at the text pane writes its file; Cancel at the Morse pane then stops the
    // open before anything is discarded.
    TFormMain &f = *m_finestra;
    f.MemoTesto->impostaTesto("t");
    f.MemoMorse->impostaTesto("-");
    f.FileTesto = percorso(QStringLiteral("t.txt"));
    // Yes at the bound text pane writes t.txt without a dialog; the Cancel then comes at the Morse
    // pane.
    m_dialoghi->risposte = {Risposta::Si, Risposta::Annulla};
    f.Apri1->trigger();
    QCOMPARE(leggiFile(QStringLiteral("t.txt")), QByteArray("t"));
    QCOMPARE(f.MemoMorse->testo(), std::string("-"));
    QCOMPARE(f.FileTesto, percorso(QStringLiteral("t.txt")));
    // No open dialog appears after the Cancel.
    QVERIFY(m_dialoghi->registro.filter(QStringLiteral("apri: ")).isEmpty());
}

void TestDocumenti::chiudiPannelliVuotiLegati()
{
    TFormMain &f = *m_finestra;
    f.FileTesto = percorso(QStringLiteral("t.txt"));
    f.FileMorse = percorso(QStringLiteral("m.mrs"));
    f.setWindowTitle(QStringLiteral("m.mrs @ Puntilinea"));
    // Bound but empty panes are unbound and the title reset, with nothing asked.
    f.Chiudi1->trigger();
    QVERIFY(m_dialoghi->registro.isEmpty());
    QVERIFY(f.FileTesto.isEmpty());
    QVERIFY(f.FileMorse.isEmpty());
    QCOMPARE(f.windowTitle(), QStringLiteral("Puntilinea"));
    QVERIFY(f.close()); // empty panes: nothing asked
    QVERIFY(m_dialoghi->registro.isEmpty());
}

void TestDocumenti::titoloConSegnaposto()
{
    // Qt gives "[*]" in a title a meaning of its own; the caption shows the name as it is.
    const QString nome = QStringLiteral("a[*].txt");
    scriviFile(nome, "a");
    m_dialoghi->fileScelti = {percorso(nome)};
    m_finestra->Apri1->trigger();
    // QWidget treats "[*]" in a title as the place of the modified marker. The native window's
    // title shows whether the name reached it literally.
    QCOMPARE(m_finestra->windowHandle()->title(), QStringLiteral("a[*].txt @ Puntilinea"));
}

void TestDocumenti::cartellaMancante()
{
    TFormMain &f = *m_finestra;
    const QString senzaCartella = percorso(QStringLiteral("manca/t.txt"));
    f.MemoTesto->impostaTesto("t");
    f.MemoMorse->impostaTesto("-");
    f.FileTesto = senzaCartella;
    // The text pane's file lies in a folder that does not exist, so creating it fails.
    f.Salva1->trigger();
    // The error ends the command: the Morse pane's dialog never shows.
    QCOMPARE(m_dialoghi->registro, QStringList{QStringLiteral("errore: Cannot create file ") + senzaCartella + u'.'});
    // After the failure the binding and the text are both kept.
    QCOMPARE(f.FileTesto, senzaCartella);
    QCOMPARE(f.MemoTesto->testo(), std::string("t"));
}

void TestDocumenti::scritturaInterrotta()
{
    // A file size limit makes the write stop part-way, as a full disk would.
    scriviFile(QStringLiteral("t.txt"), "vecchio");
    TFormMain &f = *m_finestra;
    // 200000 bytes, far past the 4096-byte limit set below, so the write cannot complete.
    f.MemoTesto->impostaTesto(std::string(200000, 'a'));
    f.FileTesto = percorso(QStringLiteral("t.txt"));

    rlimit prima{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &prima), 0);
    rlimit limitato = prima;
    limitato.rlim_cur = 4096;
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of the signal
    // ending the test process.
    const auto gestorePrima = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limitato), 0);
    f.Salva1->trigger();
    // Limit and handler are restored right after the command, before any check that could leave
    // the test early.
    setrlimit(RLIMIT_FSIZE, &prima);
    std::signal(SIGXFSZ, gestorePrima);

    QCOMPARE(m_dialoghi->registro, QStringList{QStringLiteral("errore: Stream write error.")});
    QCOMPARE(leggiFile(QStringLiteral("t.txt")), QByteArray("vecchio")); // the old file survives whole
    // Only t.txt remains: the failed save leaves no other file behind in the folder.
    QCOMPARE(QDir(m_cartella->path()).entryList(QDir::Files), QStringList{QStringLiteral("t.txt")});
}

void TestDocumenti::erroreFermaIlComando()
{
    // A save that fails while the close questions are answered keeps the window open
    // and asks nothing more.
    TFormMain &f = *m_finestra;
    f.MemoTesto->impostaTesto("t");
    f.MemoMorse->impostaTesto("-");
    f.FileTesto = percorso(QStringLiteral("manca/t.txt"));
    m_dialoghi->risposte = {Risposta::Si};
    // Yes at the text pane tries to save into a missing folder. The error refuses the close, and
    // the Morse pane is never asked about.
    QVERIFY(!f.close());
    QVERIFY(f.isVisible());
    // Exactly two entries: the one question and the error.
    QCOMPARE(m_dialoghi->registro.size(), 2);
    QVERIFY(m_dialoghi->registro.at(1).startsWith(QStringLiteral("errore: Cannot create file ")));
}

void TestDocumenti::tuttiIByte()
{
    QByteArray tutti;
    // Bytes 1..255 except CR and LF. Zero is left out because it ends the text on load, and lone
    // CR or LF would be turned into CRLF.
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n')
            tutti += static_cast<char>(b);
    tutti += "\r\nfine";
    scriviFile(QStringLiteral("tutti.txt"), tutti);
    m_dialoghi->fileScelti = {percorso(QStringLiteral("tutti.txt"))};
    m_finestra->Apri1->trigger();
    // The file is removed, so the save must write it anew from the pane's bytes.
    QFile::remove(percorso(QStringLiteral("tutti.txt")));
    m_finestra->Salva1->trigger(); // bound: written without a dialog
    // Byte-for-byte equality shows that loading and saving the text pane keeps every byte value
    // unchanged.
    QCOMPARE(leggiFile(QStringLiteral("tutti.txt")), tutti);
}

// QTEST_MAIN provides the application object the widgets of the window need.
QTEST_MAIN(TestDocumenti)
#include "tst_documenti.moc"
