// Saving, opening, closing and leaving, through the scripted dialog layer and files in
// a temporary folder.
#include "ProvaFinestra.h"

#include "LimiteFile.h"

#include "piattaforma/Cp1252.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QThread>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <memory>

using namespace puntilinea;

namespace {

// A pane's capacity in the tests that fill one: the real one takes seconds to fill under
// the sanitizers.
constexpr std::size_t capacitaDiProva = std::size_t{1} << 20;

} // namespace

// Registers the encoding enum with Qt's meta-type system, so the data tables can hold it in a
// column and QFETCH can read it back.
Q_DECLARE_METATYPE(puntilinea::Codifica)

class TestDocumenti : public ProvaFinestra {
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function and cleanup after it, so each run starts with
    // a fresh temporary folder and a fresh window, and no state carries over between rows.
    void init();
    void cleanup();

    // Each slot ending in _data fills the table that QFETCH reads in the slot of the same name;
    // that test function then runs once per row, with init and cleanup around each run.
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
    void trascinamentoDaAltraMacchina();
    void apriNonRegolare_data();
    void apriNonRegolare();
    void apriFileDaNome();
    void trascinamento_data();
    void trascinamento();
    void fileRecenti();
    void fileRecentiMancante();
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
    void salvataggioNonRiuscito_data();
    void salvataggioNonRiuscito();
    void scritturaSulPosto_data();
    void scritturaSulPosto();
    void byteZero_data();
    void byteZero();
    void estensioneSconosciuta_data();
    void estensioneSconosciuta();
    void fileTroppoGrande_data();
    void fileTroppoGrande();
    void fileSenzaFine();
    void andataERitorno_data();
    void andataERitorno();
    void codificaScritta_data();
    void codificaScritta();

private:
    // Every file a test touches lives in the per-test temporary folder, so "manca/t.txt" names a
    // file in a subfolder that does not exist.
    QString percorso(const QString &nome) const { return m_cartella->filePath(nome); }
    // Builds the status text expected after a load from the shortened path and the ending given,
    // such as " eseguito." or " non riuscito.".
    QString caricamento(const QString &nome, const char *finale) const
    {
        return QStringLiteral("Caricamento di ") + TFormMain::PercorsoBreve(percorso(nome)) + QLatin1String(finale);
    }
    // Writes the bytes exactly as given, with no line-break conversion, so each test controls what
    // the window reads.
    void scriviFile(const QString &nome, const QByteArray &contenuto) const
    {
        QFile f(percorso(nome));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenuto);
    }
    // A file that cannot be opened reads as the marker "<mancante>", which lets an expected
    // content state that a file was never written, as in "m.mrs=<mancante>".
    QByteArray leggiFile(const QString &nome) const
    {
        QFile f(percorso(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<mancante>");
    }
    // A name from a test table as a path in the folder; "" stays "", "-" a cancel.
    std::optional<QString> scelta(const QString &nome) const
    {
        return nome == u'-' ? std::nullopt : std::optional<QString>(percorso(nome));
    }
    // The status text expected after a successful save of the named file, built the same way as
    // the load message.
    QString eseguito(const QString &nome) const
    {
        return QStringLiteral("Salvataggio di ") + TFormMain::PercorsoBreve(percorso(nome)) + QStringLiteral(" eseguito.");
    }

    // Created afresh in init and released in cleanup after the window is closed; the folder and
    // its files are removed with it.
    std::unique_ptr<QTemporaryDir> m_cartella;
};

void TestDocumenti::init()
{
    m_cartella = std::make_unique<QTemporaryDir>();
    QVERIFY(m_cartella->isValid());
    apriFinestra();
}

void TestDocumenti::cleanup()
{
    chiudiFinestra();
    m_cartella.reset();
}

namespace {

// One save through a "File" command: the window before, the script, and what follows.
struct Salvataggio {
    QString comando{}; // "Salva", "SalvaTesto", "SalvaMorse" or "SalvaTutto"
    // Bytes put into the text and Morse panes before the command, exactly as the panes store them.
    QByteArray testo{};
    QByteArray morse{};
    // Names the panes are bound to before the command; an empty name leaves the pane unbound.
    QString legatoTesto{};
    QString legatoMorse{};
    QStringList esistenti{}; // files holding "vecchio" beforehand
    // Answers to the questions, one letter each, handed to the scripted dialogs; the rows use S
    // for Yes, N for No and A for Cancel.
    QString risposte{};
    QStringList scelti{}; // "-" cancels the dialog
    // Every entry the scripted dialogs are expected to log, in order: a file dialog's title, a
    // question or an error.
    QStringList registro{};
    QByteArrayList file{}; // "name=content" afterwards
    // Names the panes must be bound to afterwards; empty means unbound.
    QString dopoTesto{};
    QString dopoMorse{};
    QString titolo{};  // "" : unchanged
    QString statoDi{}; // file named by the status, "" : none
};

} // namespace

// Lets a whole save case travel as a single column of the data table.
Q_DECLARE_METATYPE(Salvataggio)

void TestDocumenti::salva_data()
{
    QTest::addColumn<Salvataggio>("caso");

    // The log entries of the two save dialogs and of the replace question, shared by the rows
    // below.
    const QString dTesto = QStringLiteral("salva: Salva il Testo come");
    const QString dMorse = QStringLiteral("salva: Salva il testo Morse come");
    const QString sostituire = QStringLiteral("domanda: File già esistente, sostituire?");

    // With both panes empty, Salva asks nothing, writes nothing and leaves title and status alone,
    // so every other field keeps its default.
    QTest::newRow("Salva, both panes empty") << Salvataggio{.comando = "Salva"};
    // The bound text pane is written straight to t.txt with no dialog; only the unbound Morse pane
    // asks for a name, and the title and status then name m.mrs, the last file saved.
    QTest::newRow("Salva, bound text then unbound Morse")
        << Salvataggio{.comando = "Salva", .testo = "ab\r\nc", .morse = "\xB7-", .legatoTesto = "t.txt",
                       .scelti = {"m.mrs"}, .registro = {dMorse}, .file = {"t.txt=ab\r\nc", "m.mrs=\xB7-"},
                       .dopoTesto = "t.txt", .dopoMorse = "m.mrs", .titolo = "m.mrs @ Puntilinea", .statoDi = "m.mrs"};
    // Two dialogs in pane order, text then Morse, each binding its pane to the file chosen.
    QTest::newRow("Salva, both unbound")
        << Salvataggio{.comando = "Salva", .testo = "ab\r\nc\r\n", .morse = "\xB7-/ -\xB7\xB7\xB7",
                       .scelti = {"t.txt", "m.mrs"}, .registro = {dTesto, dMorse},
                       .file = {"t.txt=ab\r\nc\r\n", "m.mrs=\xB7-/ -\xB7\xB7\xB7"}, .dopoTesto = "t.txt",
                       .dopoMorse = "m.mrs", .titolo = "m.mrs @ Puntilinea", .statoDi = "m.mrs"};
    // A pane holding only a line break is not empty, so it is saved like any other text.
    QTest::newRow("Salva, only a line break")
        << Salvataggio{.comando = "Salva", .testo = "\r\n", .scelti = {"t.txt"}, .registro = {dTesto},
                       .file = {"t.txt=\r\n"}, .dopoTesto = "t.txt", .titolo = "t.txt @ Puntilinea", .statoDi = "t.txt"};
    // An empty text pane writes nothing and asks nothing, yet it loses its binding; the Morse pane
    // keeps its own, and the title stays as it was.
    QTest::newRow("Salva Testo, empty pane only unbinds")
        << Salvataggio{.comando = "SalvaTesto", .morse = "x", .legatoTesto = "t.txt", .legatoMorse = "m.mrs",
                       .dopoMorse = "m.mrs"};
    // Salva Testo asks for a name even when the pane is bound; cancelling leaves the old file and
    // the binding as they were.
    QTest::newRow("Salva Testo, bound, dialog cancelled")
        << Salvataggio{.comando = "SalvaTesto", .testo = "nuovo", .legatoTesto = "t.txt", .esistenti = {"t.txt"},
                       .scelti = {"-"}, .registro = {dTesto}, .file = {"t.txt=vecchio"}};
    QTest::newRow("replace: Yes")
        << Salvataggio{.comando = "SalvaTesto", .testo = "nuovo", .esistenti = {"t.txt"}, .risposte = "S",
                       .scelti = {"t.txt"}, .registro = {dTesto, sostituire}, .file = {"t.txt=nuovo"},
                       .dopoTesto = "t.txt", .titolo = "t.txt @ Puntilinea", .statoDi = "t.txt"};
    // No to the replace question shows the save dialog again, so the second name is used and the
    // old file is left alone.
    QTest::newRow("replace: No, then a new name")
        << Salvataggio{.comando = "SalvaTesto", .testo = "nuovo", .esistenti = {"t.txt"}, .risposte = "N",
                       .scelti = {"t.txt", "n.txt"}, .registro = {dTesto, sostituire, dTesto},
                       .file = {"t.txt=vecchio", "n.txt=nuovo"}, .dopoTesto = "n.txt", .titolo = "n.txt @ Puntilinea",
                       .statoDi = "n.txt"};
    QTest::newRow("replace: No, then cancelled, caption and message untouched")
        << Salvataggio{.comando = "SalvaTesto", .testo = "nuovo", .esistenti = {"t.txt"}, .risposte = "N",
                       .scelti = {"t.txt", "-"}, .registro = {dTesto, sostituire, dTesto}, .file = {"t.txt=vecchio"}};
    // Cancel to the replace question ends the command at once: there is no second dialog and the
    // file is untouched.
    QTest::newRow("replace: Cancel, caption and message untouched")
        << Salvataggio{.comando = "SalvaMorse", .morse = "-", .esistenti = {"m.mrs"}, .risposte = "A",
                       .scelti = {"m.mrs"}, .registro = {dMorse, sostituire}, .file = {"m.mrs=vecchio"}};
    // The old binding is dropped before the dialog, so m.mrs is never written, and the Morse pane
    // ends bound to the name chosen.
    QTest::newRow("Salva Morse unbinds first")
        << Salvataggio{.comando = "SalvaMorse", .testo = "t", .morse = "-", .legatoTesto = "t.txt",
                       .legatoMorse = "m.mrs", .scelti = {"n.mrs"}, .registro = {dMorse},
                       .file = {"n.mrs=-", "m.mrs=<mancante>"}, .dopoTesto = "t.txt", .dopoMorse = "n.mrs",
                       .titolo = "n.mrs @ Puntilinea", .statoDi = "n.mrs"};
    // Unlike Salva, Salva Tutto shows a dialog for each pane even when both are bound, and rebinds
    // each pane to its new name.
    QTest::newRow("Salva Tutto asks for both, bound or not")
        << Salvataggio{.comando = "SalvaTutto", .testo = "t", .morse = "-", .legatoTesto = "t.txt",
                       .legatoMorse = "m.mrs", .scelti = {"a.txt", "b.mrs"}, .registro = {dTesto, dMorse},
                       .file = {"a.txt=t", "b.mrs=-"}, .dopoTesto = "a.txt", .dopoMorse = "b.mrs",
                       .titolo = "b.mrs @ Puntilinea", .statoDi = "b.mrs"};
}

void TestDocumenti::salva()
{
    QFETCH(Salvataggio, caso);

    TFormMain &f = *m_finestra;
    // Files the row lists as existing get the bytes "vecchio", so a later compare shows whether
    // they were overwritten.
    for (const QString &nome : caso.esistenti)
        scriviFile(nome, "vecchio");
    f.MemoTesto->impostaByte(caso.testo.toStdString());
    f.MemoMorse->impostaByte(caso.morse.toStdString());
    // An empty name leaves the binding a null QString, the same value the compares below expect
    // for an unbound pane.
    f.FileTesto = caso.legatoTesto.isEmpty() ? QString() : percorso(caso.legatoTesto);
    f.FileMorse = caso.legatoMorse.isEmpty() ? QString() : percorso(caso.legatoMorse);
    // A known title, so rows that expect no change can check that it survived the command.
    f.setWindowTitle(QStringLiteral("prima @ Puntilinea"));
    // Answers and file choices are queued before the command, and the dialogs consume them in the
    // order they are shown, as the rows list them.
    m_dialoghi->rispondi(caso.risposte);
    for (const QString &nome : caso.scelti)
        m_dialoghi->fileScelti.push_back(scelta(nome));

    // Maps the row's command name to its menu action; any name other than the first three selects
    // Salva Tutto.
    QAction *voce = caso.comando == u"Salva"        ? f.Salva1
                    : caso.comando == u"SalvaTesto" ? f.SalvaTesto1
                    : caso.comando == u"SalvaMorse" ? f.SalvaMorse1
                                                    : f.SalvaTutto1;
    voce->trigger();

    QCOMPARE(m_dialoghi->registro, caso.registro);
    // Each expected file is "name=content", split at the first '='; for example "t.txt=ab\r\nc"
    // checks that t.txt holds the five bytes a, b, CR, LF, c.
    for (const QByteArray &atteso : caso.file) {
        const qsizetype uguale = atteso.indexOf('=');
        QCOMPARE(leggiFile(QString::fromLatin1(atteso.left(uguale))), atteso.mid(uguale + 1));
    }
    QCOMPARE(f.FileTesto, caso.dopoTesto.isEmpty() ? QString() : percorso(caso.dopoTesto));
    QCOMPARE(f.FileMorse, caso.dopoMorse.isEmpty() ? QString() : percorso(caso.dopoMorse));
    // An empty expected title means the preset one must still be there.
    QCOMPARE(f.windowTitle(), caso.titolo.isEmpty() ? QStringLiteral("prima @ Puntilinea") : caso.titolo);
    // An empty statoDi means the status line stays empty; otherwise it must name the file saved.
    QCOMPARE(messaggio(), caso.statoDi.isEmpty() ? QString() : eseguito(caso.statoDi));
    // Every save dialog shown must offer the default extension that matches its filter: a filter
    // ending in *.txt gives .txt, and any other gives .mrs.
    for (const DialogoFile &d : m_dialoghi->dialoghiMostrati)
        QCOMPARE(d.estensione, d.filtro.endsWith(QLatin1String("*.txt")) ? QStringLiteral(".txt") : QStringLiteral(".mrs"));
}

void TestDocumenti::annullaSostituzionePoiSalva()
{
    // After a declined replacement the pane is unbound, so "Salva" asks again instead of
    // writing the declined file.
    scriviFile(QStringLiteral("t.txt"), "vecchio");
    m_finestra->MemoTesto->impostaByte("nuovo");
    // The first dialog picks the existing t.txt; the second, shown by the later button press, is
    // cancelled.
    m_dialoghi->fileScelti = {percorso(QStringLiteral("t.txt")), std::nullopt};
    m_dialoghi->risposte = {Risposta::Annulla};
    m_finestra->SalvaTesto1->trigger();
    m_finestra->BitBtnSalva->click();
    // The last entry is the save dialog, which shows that the button asked for a name instead of
    // writing t.txt.
    QCOMPARE(m_dialoghi->registro.last(), QStringLiteral("salva: Salva il Testo come"));
    QCOMPARE(leggiFile(QStringLiteral("t.txt")), QByteArray("vecchio"));
}

void TestDocumenti::domanda_data()
{
    // The question is built from the pane and its binding: an unbound pane is called "il testo" or
    // "il testo Morse", a bound one is named by its file, and the ending given by the caller
    // closes the sentence.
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
    // Only the pane under test is bound; the other stays unbound and empty.
    Pannello *pannello = morse ? f.MemoMorse : f.MemoTesto;
    (morse ? f.FileMorse : f.FileTesto) = legato.isEmpty() ? QString() : percorso(legato);

    QCOMPARE(f.ChiediSalvataggio(pannello, finale), Risposta::Nessuna); // empty: nothing asked
    QVERIFY(m_dialoghi->registro.isEmpty());

    // Any content makes the pane ask, and the answer given is the one returned.
    pannello->impostaByte("x");
    m_dialoghi->risposte = {Risposta::No};
    QCOMPARE(f.ChiediSalvataggio(pannello, finale), Risposta::No);
    // A bound pane's question shows only the file name, not the whole temporary path that the
    // binding holds.
    QCOMPARE(m_dialoghi->registro, QStringList{QStringLiteral("domanda: ") + atteso});
}

void TestDocumenti::siConDialogoAnnullato()
{
    m_finestra->MemoTesto->impostaByte("x");
    m_dialoghi->risposte = {Risposta::Si};
    m_dialoghi->fileScelti = {std::nullopt};
    // Yes followed by a cancelled save dialog is still reported as Yes, so the caller goes on; yet
    // no binding is made and nothing lands in the folder.
    QCOMPARE(m_finestra->ChiediSalvataggio(m_finestra->MemoTesto, QStringLiteral(" prima di chiudere?")), Risposta::Si);
    QVERIFY(m_finestra->FileTesto.isEmpty());
    QVERIFY(QDir(m_cartella->path()).isEmpty());
}

void TestDocumenti::percorsoBreve_data()
{
    QTest::addColumn<int>("lunghezza");
    QTest::addColumn<int>("mostrati"); // characters of the path shown, from its end
    QTest::addColumn<bool>("puntini");
    // Worked rows: a 49-character path comes back whole; from 50 characters on, the result starts
    // with "..." and keeps the tail, all 50 characters at 50 and the last 51 at 60 or 120, so a
    // 60-character path becomes 54 characters.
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
    // The letters a to z repeat, so every tail differs and a wrong cut shows; at 60 characters the
    // path runs through z twice and ends in h.
    for (int i = 0; i < lunghezza; ++i)
        percorso += QChar(u'a' + i % 26);
    const QString breve = TFormMain::PercorsoBreve(percorso);
    QCOMPARE(breve, (puntini ? QStringLiteral("...") : QString()) + percorso.right(mostrati));
}

void TestDocumenti::nomeFile_data()
{
    QTest::addColumn<QString>("percorso");
    QTest::addColumn<QString>("nome");
    // NomeFile keeps what follows the last '/': the whole string when there is no '/', and nothing
    // when the path ends in one; a backslash is never taken as a separator.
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

void TestDocumenti::apri_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<int>("pannello"); // 1 text, 2 Morse
    QTest::addColumn<QByteArray>("atteso");
    // The ending chooses the pane, .txt for text and .mrs for Morse, matched in any case and even
    // without a dot; a lone LF or a lone CR both load as CR LF.
    QTest::newRow("txt into the text pane") << "lettera.txt" << QByteArray("ab\r\nc") << 1 << QByteArray("ab\r\nc");
    QTest::newRow("mrs into the Morse pane") << "prova.mrs" << QByteArray("\xB7-/ -\xB7\xB7\xB7") << 2
                                             << QByteArray("\xB7-/ -\xB7\xB7\xB7");
    QTest::newRow("NOTE.TXT: ending in any case") << "NOTE.TXT" << QByteArray("x") << 1 << QByteArray("x");
    QTest::newRow("Testo.Mrs: ending in any case") << "Testo.Mrs" << QByteArray("-") << 2 << QByteArray("-");
    QTest::newRow("memotxt: no dot needed") << "memotxt" << QByteArray("memo") << 1 << QByteArray("memo");
    QTest::newRow("LF line breaks") << "lf.txt" << QByteArray("a\nb\n") << 1 << QByteArray("a\r\nb\r\n");
    QTest::newRow("CR line breaks") << "cr.txt" << QByteArray("a\rb") << 1 << QByteArray("a\r\nb");
}

void TestDocumenti::apri()
{
    QFETCH(QString, nome);
    QFETCH(QByteArray, contenuto);
    QFETCH(int, pannello);
    QFETCH(QByteArray, atteso);
    TFormMain &f = *m_finestra;
    scriviFile(nome, contenuto);
    f.FileTesto = percorso(QStringLiteral("vecchio.txt")); // bound, yet empty: nothing asked
    // The Morse pane is bound too; after the open both old bindings are gone, and only the pane
    // that received the file is bound.
    f.FileMorse = percorso(QStringLiteral("vecchio.mrs"));
    m_dialoghi->fileScelti = {percorso(nome)};

    f.BitBtnApri->click();

    // The open dialog offers both filters as label|pattern pairs.
    QCOMPARE(m_dialoghi->registro, QStringList{QStringLiteral("apri: File di testo|*.txt|File Morse|*.mrs")});
    QCOMPARE(QByteArray::fromStdString(f.MemoTesto->byte()), pannello == 1 ? atteso : QByteArray());
    QCOMPARE(QByteArray::fromStdString(f.MemoMorse->byte()), pannello == 2 ? atteso : QByteArray());
    QCOMPARE(f.FileTesto, pannello == 1 ? percorso(nome) : QString());
    QCOMPARE(f.FileMorse, pannello == 2 ? percorso(nome) : QString());
    // The title holds only the file name, followed by " @ Puntilinea".
    QCOMPARE(f.windowTitle(), nome + QStringLiteral(" @ Puntilinea"));
    QCOMPARE(messaggio(), QStringLiteral("Caricamento di ") + TFormMain::PercorsoBreve(percorso(nome)) + QStringLiteral(" eseguito."));
}

void TestDocumenti::apriAnnullato()
{
    TFormMain &f = *m_finestra;
    f.FileTesto = percorso(QStringLiteral("a.txt"));
    f.setWindowTitle(QStringLiteral("a.txt @ Puntilinea"));
    f.MemoTesto->impostaByte("testo");
    // No to the question about the text pane, then a cancelled open dialog.
    m_dialoghi->risposte = {Risposta::No};
    m_dialoghi->fileScelti = {std::nullopt};
    f.Apri1->trigger();
    // Once the question is answered, the pane is cleared, unbound and the title reset, even though
    // no file is then chosen.
    QVERIFY(f.MemoTesto->byte().empty());
    QVERIFY(f.FileTesto.isEmpty());
    QCOMPARE(f.windowTitle(), QStringLiteral("Puntilinea"));
}

void TestDocumenti::filtroApertura()
{
    scriviFile(QStringLiteral("a.txt"), "a");
    // Two opens: the first loads a.txt, and the second is cancelled in its dialog.
    m_dialoghi->fileScelti = {percorso(QStringLiteral("a.txt")), std::nullopt};
    // The first dialog reports filter pair 1, text, as the one chosen; pairs count from 1, so 2 is
    // "File Morse".
    m_dialoghi->filtriScelti = {1};
    m_finestra->Apri1->trigger();
    // Set only now, because the first open has empty panes and asks nothing, while the second asks
    // about a.txt's text.
    m_dialoghi->risposte = {Risposta::No};
    m_finestra->Apri1->trigger();
    QCOMPARE(m_dialoghi->dialoghiMostrati.at(0).indiceFiltro, 2); // "File Morse" the first time
    QCOMPARE(m_dialoghi->dialoghiMostrati.at(1).indiceFiltro, 1); // then the pair last used
    // The first dialog is shown with an empty titolo; the second starts from the path of the file
    // opened before.
    QVERIFY(m_dialoghi->dialoghiMostrati.at(0).titolo.isEmpty());
    QCOMPARE(m_dialoghi->dialoghiMostrati.at(1).percorso, percorso(QStringLiteral("a.txt")));
}

void TestDocumenti::apriFileIlleggibile()
{
    TFormMain &f = *m_finestra;
    const QString mancante = percorso(QStringLiteral("mancante.txt"));
    // A name in the folder that was never written.
    m_dialoghi->fileScelti = {mancante};
    f.Apri1->trigger();
    // The box's own text, then the system's reason with the file; the message line ends
    // saying what happened.
    QCOMPARE(m_dialoghi->registro.last(), QStringLiteral("errore: Cannot open file ") + mancante + QStringLiteral(".\n") + mancante
                                               + QStringLiteral(": No such file or directory."));
    QCOMPARE(messaggio(), QStringLiteral("Caricamento di ") + TFormMain::PercorsoBreve(mancante) + QStringLiteral(" non riuscito."));
    QCOMPARE(f.windowTitle(), QStringLiteral("Puntilinea"));
    // Left unbound: a later "Salva" must not overwrite a file the pane never showed.
    QVERIFY(f.FileTesto.isEmpty());
}

void TestDocumenti::trascinamentoDaAltraMacchina()
{
    // file://otherhost/path names a file of another machine: the same path here is not it.
    TFormMain &f = *m_finestra;
    scriviFile(QStringLiteral("k.mrs"), "-");
    QMimeData dati;
    // A local-file URL for a file that exists here, given another host.
    QUrl altrove = QUrl::fromLocalFile(percorso(QStringLiteral("k.mrs")));
    altrove.setHost(QStringLiteral("altramacchina"));
    dati.setUrls({altrove});
    QDropEvent lascia(QPointF(5, 5), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
    // The drop goes to the viewport, which receives the pane's drag events.
    QApplication::sendEvent(f.MemoMorse->viewport(), &lascia);
    QVERIFY(f.FileMorse.isEmpty());
    QCOMPARE(f.windowTitle(), QStringLiteral("Puntilinea"));
    // No log entry names the file: it was neither opened nor reported.
    QVERIFY(m_dialoghi->registro.filter(QStringLiteral("k.mrs")).isEmpty());
}

void TestDocumenti::apriNonRegolare_data()
{
    QTest::addColumn<QString>("via");
    QTest::newRow("the open dialog") << "dialogo";
    QTest::newRow("the command line") << "nome";
    QTest::newRow("a drop") << "trascinamento";
    QTest::newRow("the recent files") << "recenti";
}

void TestDocumenti::apriNonRegolare()
{
    // A pipe named like a pane file is refused at once, however it is opened, and nothing
    // waits for a writer. Should the open wait all the same, a writer comes after ten
    // seconds and the test fails instead of hanging.
    QFETCH(QString, via);
    TFormMain &f = *m_finestra;
    const QString tubo = percorso(QStringLiteral("tubo.txt"));
    // A named pipe whose name ends like a text file; mkfifo returns 0 once it is made.
    QCOMPARE(::mkfifo(QFile::encodeName(tubo).constData(), 0600), 0);
    std::atomic<bool> finito{false};
    // The guard thread polls finito every 100 ms for at most 100 rounds.
    std::thread sblocca([&] {
        for (int i = 0; i < 100 && !finito; ++i)
            QThread::msleep(100);
        if (!finito) {
            // Opening the write end without blocking releases a reader stuck opening the pipe;
            // closing it at once makes any pending read end.
            const int fd = ::open(QFile::encodeName(tubo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    });

    // Each row reaches the same pipe by a different route.
    if (via == u"dialogo") {
        m_dialoghi->fileScelti = {tubo};
        f.Apri1->trigger();
    } else if (via == u"nome") {
        f.ApriFile(tubo);
    } else if (via == u"trascinamento") {
        QMimeData dati;
        dati.setUrls({QUrl::fromLocalFile(tubo)});
        QDragEnterEvent entra(QPoint(5, 5), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.MemoTesto->viewport(), &entra);
        QDropEvent lascia(QPointF(5, 5), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.MemoTesto->viewport(), &lascia);
    } else {
        // The recent list is written to the settings directly; emitting aboutToShow makes the menu
        // rebuild its entries, and the first entry is the pipe.
        QSettings().setValue(QStringLiteral("fileRecenti"), QStringList{tubo});
        emit f.FileRecenti1->aboutToShow();
        f.FileRecenti1->actions().constFirst()->trigger();
    }
    // Set before the join, so the guard thread returns without touching the pipe when the refusal
    // was quick; the join also keeps finito and tubo alive for as long as the thread uses them.
    finito = true;
    sblocca.join();

    // Whatever the route, there is exactly one error, and it names the pipe and says it is not a
    // regular file.
    QCOMPARE(m_dialoghi->registro.filter(QStringLiteral("errore: ")),
             QStringList{QStringLiteral("errore: Impossibile aprire %1: non è un file regolare.").arg(tubo)});
    QVERIFY(f.FileTesto.isEmpty());
    QCOMPARE(f.windowTitle(), QStringLiteral("Puntilinea"));
}

void TestDocumenti::apriFileDaNome()
{
    // A name given outside the dialog (the command line) may be relative: the pane is bound
    // to the whole path, as after the dialog.
    TFormMain &f = *m_finestra;
    scriviFile(QStringLiteral("lettera.txt"), "Ciao\r\n");
    // The working folder changes only around the call, so the relative name resolves in the
    // temporary folder and the rest of the run keeps the old one.
    const QString prima = QDir::currentPath();
    QDir::setCurrent(m_cartella->path());
    f.ApriFile(QStringLiteral("lettera.txt"));
    QDir::setCurrent(prima);
    QCOMPARE(f.MemoTesto->testo(), QStringLiteral("Ciao\r\n"));
    QCOMPARE(f.FileTesto, percorso(QStringLiteral("lettera.txt")));
    QCOMPARE(f.windowTitle(), QStringLiteral("lettera.txt @ Puntilinea"));

    // A missing file gets the open command's error box, and the window stays unbound.
    const QString mancante = percorso(QStringLiteral("mancante.mrs"));
    // No to the question about lettera.txt's text.
    m_dialoghi->rispondi(u"N");
    f.ApriFile(mancante);
    QCOMPARE(m_dialoghi->registro,
             QStringList({QStringLiteral("domanda: Salvare le modifiche a lettera.txt prima di aprire?"),
                          QStringLiteral("errore: Cannot open file ") + mancante + QStringLiteral(".\n") + mancante
                              + QStringLiteral(": No such file or directory.")}));
    QVERIFY(f.FileTesto.isEmpty() && f.FileMorse.isEmpty());
    // The answered question already let the pane be cleared, so the failed open leaves it empty.
    QVERIFY(f.MemoTesto->vuoto());
}

void TestDocumenti::trascinamento_data()
{
    QTest::addColumn<QByteArray>("dove");     // the control dropped on
    QTest::addColumn<bool>("file");           // a file from a file manager, or text
    QTest::addColumn<QByteArray>("testoDopo");
    QTest::addColumn<QByteArray>("morseDopo");
    QTest::addColumn<QString>("legatoMorse");

    // A dropped file goes by its ending, not by where it lands: k.mrs fills and binds the Morse
    // pane whether it is dropped on either pane or on the toolbar.
    QTest::newRow("file on the text pane") << QByteArray("MemoTesto") << true << QByteArray("vecchio")
                                           << QByteArray("-\xB7-") << "k.mrs";
    QTest::newRow("file on the Morse pane") << QByteArray("MemoMorse") << true << QByteArray() << QByteArray("-\xB7-")
                                            << "k.mrs";
    QTest::newRow("file on the toolbar") << QByteArray("Toolbar") << true << QByteArray() << QByteArray("-\xB7-")
                                         << "k.mrs";
    // Plain text dropped on the Morse pane is inserted as text; a string shaped like a URL opens
    // nothing and binds nothing.
    QTest::newRow("text stays text") << QByteArray("MemoMorse") << false << QByteArray("vecchio")
                                     << QByteArray("file:///k.mrs") << "";
}

void TestDocumenti::trascinamento()
{
    QFETCH(QByteArray, dove);
    QFETCH(bool, file);
    QFETCH(QByteArray, testoDopo);
    QFETCH(QByteArray, morseDopo);
    QFETCH(QString, legatoMorse);
    TFormMain &f = *m_finestra;
    scriviFile(QStringLiteral("k.mrs"), "-\xB7-");
    f.MemoTesto->impostaTesto("vecchio");
    QMimeData dati;
    if (file) {
        dati.setUrls({QUrl::fromLocalFile(percorso(QStringLiteral("k.mrs")))});
        // The open command's questions come first; No keeps the pane's text unsaved.
        m_dialoghi->rispondi(u"N");
    } else {
        dati.setText(QStringLiteral("file:///k.mrs"));
    }
    // The control is looked up by name; a pane takes the events on its viewport.
    QWidget *bersaglio = controllo(dove.constData());
    if (auto *pannello = qobject_cast<Pannello *>(bersaglio))
        bersaglio = pannello->viewport();
    const QPointF punto(5, 5);
    QDragEnterEvent entra(punto.toPoint(), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bersaglio, &entra);
    // The drop is sent only after checking that the drag was accepted on entry.
    QVERIFY(entra.isAccepted());
    QDropEvent lascia(punto, Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bersaglio, &lascia);

    // When a file is dropped, the only log entry is the question about the text pane, which held
    // "vecchio"; the empty Morse pane asks nothing.
    if (file)
        QCOMPARE(m_dialoghi->registro, QStringList(QStringLiteral("domanda: Salvare il testo prima di aprire?")));
    // After a file drop the text pane is empty, cleared by the open once No was answered.
    QCOMPARE(QByteArray::fromStdString(f.MemoTesto->byte()), file ? QByteArray() : testoDopo);
    QCOMPARE(QByteArray::fromStdString(f.MemoMorse->byte()), morseDopo);
    QCOMPARE(f.FileMorse, legatoMorse.isEmpty() ? QString() : percorso(legatoMorse));
}

void TestDocumenti::fileRecenti()
{
    TFormMain &f = *m_finestra;
    const auto voci = [&f] {
        emit f.FileRecenti1->aboutToShow();
        QStringList testi;
        for (const QAction *a : f.FileRecenti1->actions())
            testi << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (spenta)"));
        return testi;
    };
    // With no recent file, the menu holds one disabled placeholder.
    QCOMPARE(voci(), QStringList(QStringLiteral("Nessun file recente (spenta)")));

    // Opened and saved files, newest first, each once, eight at most.
    m_dialoghi->rispondi(u"NNNNNNNNN"); // each open but the first asks about the pane's text
    // Opens f1 to f9 in turn, each becoming the newest entry.
    for (int i = 1; i <= 9; ++i) {
        const QString nome = QStringLiteral("f%1.txt").arg(i);
        scriviFile(nome, "x");
        f.ApriFile(percorso(nome));
    }
    // Reopening f5 moves it to the top instead of adding it twice.
    f.ApriFile(percorso(QStringLiteral("f5.txt")));
    m_dialoghi->fileScelti = {percorso(QStringLiteral("salvato.mrs"))};
    f.MemoMorse->impostaTesto("-");
    // A save counts as well, so salvato.mrs becomes the newest entry.
    f.SalvaMorse1->trigger();
    // Expected order, numbered &1 to &8 from the list's size as it grows: salvato.mrs, f5, f9, f8,
    // f7, f6, f4, f3; f2 and f1 fell off the end, and f5 appears once.
    QStringList attese{QStringLiteral("&1 ") + percorso(QStringLiteral("salvato.mrs"))};
    for (int i : {5, 9, 8, 7, 6, 4, 3})
        attese << QStringLiteral("&%1 ").arg(attese.size() + 1) + percorso(QStringLiteral("f%1.txt").arg(i));
    QCOMPARE(voci(), attese);

    // Kept between runs: a new window shows the same list.
    m_finestra.reset();
    // A new window built on the same dialogs and audio reads the list again and still shows eight
    // entries.
    m_finestra = std::make_unique<TFormMain>(*m_dialoghi, *m_audio);
    TFormMain &nuova = *m_finestra;
    emit nuova.FileRecenti1->aboutToShow();
    QCOMPARE(nuova.FileRecenti1->actions().size(), 8);

    // Choosing one opens it through the open command.
    nuova.FileRecenti1->actions().at(2)->trigger();
    // Index 2 is the third entry, f9, and triggering it binds the text pane to that file.
    QCOMPARE(nuova.FileTesto, percorso(QStringLiteral("f9.txt")));
}

void TestDocumenti::fileRecentiMancante()
{
    TFormMain &f = *m_finestra;
    scriviFile(QStringLiteral("via.txt"), "x");
    f.ApriFile(percorso(QStringLiteral("via.txt")));
    QVERIFY(QFile::remove(percorso(QStringLiteral("via.txt"))));
    emit f.FileRecenti1->aboutToShow();
    // The first entry is via.txt, which is now gone from disk.
    f.FileRecenti1->actions().at(0)->trigger();
    // No error box is shown; the status line says the file is gone and was taken off the list.
    QVERIFY(m_dialoghi->registro.isEmpty());
    QCOMPARE(messaggio(), QStringLiteral("Il file ") + TFormMain::PercorsoBreve(percorso(QStringLiteral("via.txt")))
                              + QStringLiteral(" non esiste più: tolto dai file recenti."));
    emit f.FileRecenti1->aboutToShow();
    // Only the disabled placeholder remains, so the missing file was dropped from the list.
    QCOMPARE(f.FileRecenti1->actions().size(), 1);
    QVERIFY(!f.FileRecenti1->actions().at(0)->isEnabled());
}

void TestDocumenti::dueDomande_data()
{
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QString>("risposte");
    QTest::addColumn<int>("domande");
    QTest::addColumn<bool>("avanti"); // the command went ahead
    // Each letter answers one question, text first and then Morse; Cancel at either stops the
    // command, and the number of questions asked shows where it stopped.
    QTest::newRow("open: Cancel at text") << "Apri" << "A" << 1 << false;
    QTest::newRow("open: No, Cancel at Morse") << "Apri" << "NA" << 2 << false;
    QTest::newRow("open: No, No") << "Apri" << "NN" << 2 << true;
    QTest::newRow("close: Cancel at text") << "Chiudi" << "A" << 1 << false;
    QTest::newRow("close: No, Cancel at Morse") << "Chiudi" << "NA" << 2 << false;
    QTest::newRow("close: No, No") << "Chiudi" << "NN" << 2 << true;
    // Yes to the unbound text pane shows its save dialog; cancelling that dialog still counts as
    // Yes, so the Morse question follows, and No lets the close go ahead.
    QTest::newRow("close: Yes and Cancel in the dialog, then No") << "Chiudi" << "SN" << 2 << true;
}

void TestDocumenti::dueDomande()
{
    QFETCH(QString, comando);
    QFETCH(QString, risposte);
    QFETCH(int, domande);
    QFETCH(bool, avanti);
    TFormMain &f = *m_finestra;
    f.MemoTesto->impostaByte("testo");
    f.MemoMorse->impostaByte("-");
    // Only the Morse pane is bound, so its question names m.mrs while the text pane's says "il
    // testo".
    f.FileMorse = percorso(QStringLiteral("m.mrs"));
    m_dialoghi->rispondi(risposte);
    // A leading S opens the unbound text pane's save dialog, which is cancelled.
    if (risposte.startsWith(u'S'))
        m_dialoghi->fileScelti.push_back(std::nullopt); // the unbound text pane's dialog
    // An open that goes ahead shows its own file dialog after the questions, and that dialog is
    // cancelled too.
    if (comando == u"Apri" && avanti)
        m_dialoghi->fileScelti.push_back(std::nullopt);
    (comando == u"Apri" ? f.BitBtnApri : f.BitBtnChiudi)->click();

    const QString finale = comando == u"Apri" ? QStringLiteral(" prima di aprire?") : QStringLiteral(" prima di chiudere?");
    QStringList attese{QStringLiteral("domanda: Salvare il testo") + finale,
                       QStringLiteral("domanda: Salvare le modifiche a m.mrs") + finale};
    QStringList chieste = m_dialoghi->registro.filter(QStringLiteral("domanda: "));
    // Only as many questions as the row expects, in order, text before Morse.
    QCOMPARE(chieste, attese.mid(0, domande));
    // When the command went ahead, the text pane was emptied and the Morse binding dropped;
    // otherwise both are kept.
    QCOMPARE(f.MemoTesto->byte().empty(), avanti);
    QCOMPARE(f.FileMorse.isEmpty(), avanti);
}

void TestDocumenti::chiusuraFinestra_data()
{
    QTest::addColumn<QString>("risposte");
    QTest::addColumn<bool>("chiusa");
    // Answers in order: "NA" is No for the text pane, then Cancel for the Morse pane.
    QTest::newRow("Cancel keeps the window") << "NA" << false;
    QTest::newRow("No, No closes it") << "NN" << true;
    QTest::newRow("Cancel at the first question") << "A" << false;
}

void TestDocumenti::chiusuraFinestra()
{
    QFETCH(QString, risposte);
    QFETCH(bool, chiusa);
    TFormMain &f = *m_finestra;
    f.MemoTesto->impostaByte("t");
    f.MemoMorse->impostaByte("-");
    m_dialoghi->rispondi(risposte);
    // Esci asks once per non-empty pane and hides the window only if no answer is Cancel.
    f.Esci1->trigger();
    QCOMPARE(f.isVisible(), !chiusa);
    // Each request asked once per pane, never twice.
    QCOMPARE(m_dialoghi->registro.filter(QStringLiteral(" prima di uscire?")).size(), risposte.size());
    // A window left open must still close through close(), which asks the same two questions.
    if (!chiusa) {
        // The close box goes the same way.
        m_dialoghi->risposte = {Risposta::No, Risposta::No};
        QVERIFY(f.close());
        QVERIFY(!f.isVisible());
    }
}

void TestDocumenti::fineSessione()
{
    TFormMain &f = *m_finestra;
    f.MemoTesto->impostaByte("t");
    m_dialoghi->risposte = {Risposta::Annulla};
    // Cancel refuses the end of the session; No agrees to it.
    QVERIFY(!f.FineSessione());
    m_dialoghi->risposte = {Risposta::No};
    QVERIFY(f.FineSessione());
    // The ending session then closes the window without asking again.
    QVERIFY(f.close());
    // Two entries, one question per FineSessione call, and none from close.
    QCOMPARE(m_dialoghi->registro.size(), 2);
}

void TestDocumenti::logoutAnnullato()
{
    // The session's end was agreed to and then called off: text typed afterwards is
    // asked about again when the window closes.
    TFormMain &f = *m_finestra;
    f.MemoTesto->impostaByte("t");
    m_dialoghi->risposte = {Risposta::No};
    QVERIFY(f.FineSessione());
    f.MemoTesto->impostaByte("altro");
    m_dialoghi->risposte = {Risposta::Annulla};
    QVERIFY(!f.close());
    // Two entries: the question from FineSessione and the one asked again at close, where Cancel
    // makes close refuse.
    QCOMPARE(m_dialoghi->registro.size(), 2);
}

void TestDocumenti::testoScrittoPrimaDelMorse()
{
    // "Salva" finishes the text pane, file written, before the Morse pane's dialog.
    TFormMain &f = *m_finestra;
    f.MemoTesto->impostaByte("t");
    f.MemoMorse->impostaByte("-");
    m_dialoghi->fileScelti = {percorso(QStringLiteral("t.txt")), percorso(QStringLiteral("m.mrs"))};
    QByteArrayList sulDisco;
    // duranteDialogoFile runs while each file dialog is shown and records t.txt's bytes at that
    // moment.
    m_dialoghi->duranteDialogoFile = [&] { sulDisco << leggiFile(QStringLiteral("t.txt")); };
    f.Salva1->trigger();
    // At the text pane's dialog t.txt is still missing; by the Morse pane's dialog it already
    // holds "t".
    QCOMPARE(sulDisco, (QByteArrayList{"<mancante>", "t"}));
}

void TestDocumenti::siPoiAnnulla()
{
    // Yes at the text pane writes its file; Cancel at the Morse pane then stops the
    // open before anything is discarded.
    TFormMain &f = *m_finestra;
    f.MemoTesto->impostaByte("t");
    f.MemoMorse->impostaByte("-");
    // The text pane is bound, so Yes writes t.txt at once without a dialog.
    f.FileTesto = percorso(QStringLiteral("t.txt"));
    m_dialoghi->risposte = {Risposta::Si, Risposta::Annulla};
    f.Apri1->trigger();
    QCOMPARE(leggiFile(QStringLiteral("t.txt")), QByteArray("t"));
    QCOMPARE(f.MemoMorse->byte(), std::string("-"));
    QCOMPARE(f.FileTesto, percorso(QStringLiteral("t.txt")));
    // No open dialog was shown, because Cancel at the Morse question ended the command.
    QVERIFY(m_dialoghi->registro.filter(QStringLiteral("apri: ")).isEmpty());
}

void TestDocumenti::chiudiPannelliVuotiLegati()
{
    TFormMain &f = *m_finestra;
    f.FileTesto = percorso(QStringLiteral("t.txt"));
    f.FileMorse = percorso(QStringLiteral("m.mrs"));
    f.setWindowTitle(QStringLiteral("m.mrs @ Puntilinea"));
    // Chiudi on empty panes asks nothing, yet it drops both bindings and resets the title.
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
    // The window handle carries the title the platform shows, so any processing of the placeholder
    // would be visible there.
    QCOMPARE(m_finestra->windowHandle()->title(), QStringLiteral("a[*].txt @ Puntilinea"));
}

void TestDocumenti::cartellaMancante()
{
    TFormMain &f = *m_finestra;
    const QString senzaCartella = percorso(QStringLiteral("manca/t.txt"));
    f.MemoTesto->impostaByte("t");
    f.MemoMorse->impostaByte("-");
    f.FileTesto = senzaCartella;
    // The text pane is bound to a file in a folder that does not exist, so Salva writes without a
    // dialog and fails.
    f.Salva1->trigger();
    // The error ends the command: the Morse pane's dialog never shows.
    QCOMPARE(m_dialoghi->registro, QStringList{QStringLiteral("errore: Cannot create file ") + senzaCartella + QStringLiteral(".\n")
                                               + senzaCartella + QStringLiteral(": No such file or directory.")});
    // A failed save keeps both the binding and the text.
    QCOMPARE(f.FileTesto, senzaCartella);
    QCOMPARE(f.MemoTesto->byte(), std::string("t"));
}

void TestDocumenti::scritturaInterrotta()
{
    scriviFile(QStringLiteral("t.txt"), "vecchio");
    TFormMain &f = *m_finestra;
    // 200000 bytes, far past the 4096-byte file size limit set below, so the write stops part-way.
    f.MemoTesto->impostaByte(std::string(200000, 'a'));
    f.FileTesto = percorso(QStringLiteral("t.txt"));
    {
        // The limit object lives only for the save inside this block.
        LimiteFile limite(4096);
        QVERIFY(limite.attivo());
        f.Salva1->trigger();
    }
    // The box names the failed write, and its second line gives the system's reason with the path.
    QCOMPARE(m_dialoghi->registro, QStringList{QStringLiteral("errore: Stream write error.\n") + f.FileTesto + QStringLiteral(": File too large.")});
    QCOMPARE(leggiFile(QStringLiteral("t.txt")), QByteArray("vecchio")); // the old file survives whole
    // Only t.txt is in the folder afterwards, so no partly written file is left beside it.
    QCOMPARE(QDir(m_cartella->path()).entryList(QDir::Files), QStringList{QStringLiteral("t.txt")});
}

void TestDocumenti::erroreFermaIlComando()
{
    // A save that fails while the close questions are answered keeps the window open
    // and asks nothing more.
    TFormMain &f = *m_finestra;
    f.MemoTesto->impostaByte("t");
    f.MemoMorse->impostaByte("-");
    // Bound to a path whose folder does not exist, so answering Yes makes the save fail.
    f.FileTesto = percorso(QStringLiteral("manca/t.txt"));
    m_dialoghi->risposte = {Risposta::Si};
    QVERIFY(!f.close());
    QVERIFY(f.isVisible());
    // Two entries: the question on the text pane and the save error; the Morse pane is never
    // asked.
    QCOMPARE(m_dialoghi->registro.size(), 2);
    QVERIFY(m_dialoghi->registro.at(1).startsWith(QStringLiteral("errore: Cannot create file ")));
}

void TestDocumenti::tuttiIByte()
{
    QByteArray tutti;
    // Every byte value from 1 to 255 except CR and LF, 253 bytes, then CR LF and "fine"; the zero
    // byte has tests of its own.
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n')
            tutti += static_cast<char>(b);
    tutti += "\r\nfine";
    scriviFile(QStringLiteral("tutti.txt"), tutti);
    m_dialoghi->fileScelti = {percorso(QStringLiteral("tutti.txt"))};
    m_finestra->Apri1->trigger();
    // Removing the file ensures the compare reads what the save wrote, not the file that was
    // loaded.
    QFile::remove(percorso(QStringLiteral("tutti.txt")));
    m_finestra->Salva1->trigger(); // bound: written without a dialog
    QCOMPARE(leggiFile(QStringLiteral("tutti.txt")), tutti);
}

void TestDocumenti::salvataggioNonRiuscito_data()
{
    QTest::addColumn<bool>("esistente"); // t.txt holds "vecchio" beforehand
    QTest::addColumn<QString>("risposte");
    QTest::addColumn<QStringList>("scelti");
    QTest::addColumn<bool>("interrotto"); // the write stops part-way
    QTest::addColumn<QString>("errore");  // "" none; the chosen path follows it
    QTest::addColumn<bool>("scritto");
    QTest::newRow("written: caption and message tell it") << false << "" << QStringList{"t.txt"} << false << "" << true;
    // Every row where the save does not happen must leave the title, the status and the file as
    // they were before the dialog.
    QTest::newRow("replacement answered Cancel: as before the dialog")
        << true << "A" << QStringList{"t.txt"} << false << "" << false;
    QTest::newRow("replacement answered No, dialog cancelled: as before the dialog")
        << true << "N" << QStringList{"t.txt", "-"} << false << "" << false;
    QTest::newRow("folder missing: as before the dialog")
        << false << "" << QStringList{"manca/t.txt"} << false << "errore: Cannot create file " << false;
    // The replacement is accepted, but the writer reports an interrupted write, so the error is
    // shown and t.txt keeps "vecchio".
    QTest::newRow("write stopped part-way: as before the dialog")
        << true << "S" << QStringList{"t.txt"} << true << "errore: Stream write error." << false;
}

void TestDocumenti::salvataggioNonRiuscito()
{
    QFETCH(bool, esistente);
    QFETCH(QString, risposte);
    QFETCH(QStringList, scelti);
    QFETCH(bool, interrotto);
    QFETCH(QString, errore);
    QFETCH(bool, scritto);
    TFormMain &f = *m_finestra;
    if (esistente)
        scriviFile(QStringLiteral("t.txt"), "vecchio");
    // Swaps the window's file writer for one that reports an interrupted write without touching
    // the disk.
    if (interrotto)
        f.sostituisciFile = [](const QString &, QByteArrayView) { return scrittura::Esito::Interrotto; };
    f.MemoTesto->impostaByte("nuovo");
    f.setWindowTitle(QStringLiteral("prima @ Puntilinea"));
    // Caption and status are preset, so a failed save can be seen to leave both alone.
    f.StatusBar1->impostaTestoPannello(0, QStringLiteral("prima"));
    m_dialoghi->rispondi(risposte);
    for (const QString &nome : scelti)
        m_dialoghi->fileScelti.push_back(scelta(nome));

    f.SalvaTesto1->trigger();

    const QStringList errori = m_dialoghi->registro.filter(QStringLiteral("errore: "));
    // At most one error box, and only in rows that name one; its text must start with the row's
    // prefix.
    QCOMPARE(errori.size(), errore.isEmpty() ? 0 : 1);
    if (!errore.isEmpty())
        QVERIFY2(errori.first().startsWith(errore), qPrintable(errori.first()));
    QCOMPARE(f.windowTitle(), scritto ? QStringLiteral("t.txt @ Puntilinea") : QStringLiteral("prima @ Puntilinea"));
    QCOMPARE(messaggio(), scritto ? eseguito(QStringLiteral("t.txt")) : QStringLiteral("prima"));
    // When written, the file holds the new bytes; otherwise it holds the old ones, or reads as the
    // missing marker if there were none.
    QCOMPARE(leggiFile(QStringLiteral("t.txt")),
             scritto ? QByteArray("nuovo") : esistente ? QByteArray("vecchio") : QByteArray("<mancante>"));
}

void TestDocumenti::scritturaSulPosto_data()
{
    // The write in place that a folder the user may not write leads to, reached directly.
    QTest::addColumn<QByteArray>("vecchio");
    QTest::addColumn<QByteArray>("nuovo");
    QTest::addColumn<int>("limite"); // bytes a file may reach; 0: none
    QTest::addColumn<QString>("errore"); // "" none; "S" a write stopped; "C" nothing written
    QTest::newRow("longer text stopped past the old end: old file kept")
        << QByteArray("vecchio") << QByteArray(200000, 'a') << 4096 << "S";
    // 5000 bytes stop at the 4096-byte limit after the 3000 old bytes were already overwritten, so
    // those old bytes must be restored.
    QTest::newRow("stopped after covering the old bytes: they are put back")
        << QByteArray(3000, 'v') << QByteArray(5000, 'a') << 4096 << "S";
    // The copy of the old bytes is made first, and cannot be: nothing is written.
    QTest::newRow("no room for a copy of the old bytes: old file kept")
        << QByteArray(3000, 'v') << QByteArray(5000, 'a') << 1000 << "C";
    // Without a limit, a shorter text replaces the 5000 old bytes and the file ends right after
    // "nuovo".
    QTest::newRow("shorter text: written, the file cut to it") << QByteArray(5000, 'v') << QByteArray("nuovo") << 0 << "";
    QTest::newRow("longer text: written whole") << QByteArray("vecchio") << QByteArray(100000, 'a') << 0 << "";
}

void TestDocumenti::scritturaSulPosto()
{
    QFETCH(QByteArray, vecchio);
    QFETCH(QByteArray, nuovo);
    QFETCH(int, limite);
    QFETCH(QString, errore);
    TFormMain &f = *m_finestra;
    scriviFile(QStringLiteral("t.txt"), vecchio);
    // The window writes through scrittura::sulPosto, the in-place writer, instead of its usual
    // one.
    f.sostituisciFile = scrittura::sulPosto;
    f.MemoTesto->impostaByte(nuovo.toStdString());
    f.FileTesto = percorso(QStringLiteral("t.txt"));
    // A limit of 0 means none, and the save runs unrestricted.
    if (limite > 0) {
        LimiteFile limitato(static_cast<rlim_t>(limite));
        QVERIFY(limitato.attivo());
        f.Salva1->trigger();
    } else {
        f.Salva1->trigger();
    }
    // Every failure here is the size limit's, and the box says so on its second line.
    const QString atteso = (errore == u"S" ? QStringLiteral("errore: Stream write error.")
                                           : QStringLiteral("errore: Cannot create file ") + f.FileTesto + u'.')
                           + u'\n' + f.FileTesto + QStringLiteral(": File too large.");
    QCOMPARE(m_dialoghi->registro, errore.isEmpty() ? QStringList() : QStringList{atteso});
    QCOMPARE(leggiFile(QStringLiteral("t.txt")), errore.isEmpty() ? nuovo : vecchio);
    // Only t.txt remains, so no copy of the old bytes is left in the folder.
    QCOMPARE(QDir(m_cartella->path()).entryList(QDir::Files), QStringList{QStringLiteral("t.txt")});
}

void TestDocumenti::byteZero_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("quanti");
    // Loading stops at the first zero byte; the count is of characters shown, where CR LF counts
    // as two and an emoji as one.
    QTest::newRow("text before a zero byte") << "lettera.txt" << QByteArray("ab\0cd", 5) << "ab" << "2 caratteri";
    QTest::newRow("Morse pane the same") << "zero.mrs" << QByteArray("-\xB7\0---", 6) << QString::fromUtf8("-·")
                                         << "2 caratteri";
    // The LF before the zero byte loads as CR LF, hence 4 characters: a, CR, LF, b.
    QTest::newRow("a line break counts two") << "righe.txt" << QByteArray("a\nb\0c", 5) << "a\r\nb" << "4 caratteri";
    QTest::newRow("UTF-8 before the zero byte") << "utf8.txt" << QByteArray("citt\xC3\xA0\0\xFF", 8)
                                                << QString::fromUtf8("città") << "5 caratteri";
    QTest::newRow("one emoji, one character") << "emoji.txt" << QByteArray("\xF0\x9F\x98\x80\0", 5)
                                              << QString::fromUtf8("😀") << "1 carattere";
    // A zero byte at the start leaves nothing to load, so the pane stays empty.
    QTest::newRow("zero byte first") << "vuoto.txt" << QByteArray("\0abc", 4) << "" << "0 caratteri";
}

void TestDocumenti::byteZero()
{
    QFETCH(QString, nome);
    QFETCH(QByteArray, contenuto);
    QFETCH(QString, testo);
    QFETCH(QString, quanti);
    TFormMain &f = *m_finestra;
    scriviFile(nome, contenuto);
    m_dialoghi->fileScelti = {percorso(nome)};
    f.Apri1->trigger();

    const bool morse = nome.endsWith(QLatin1String("mrs"));
    Pannello *pannello = morse ? f.MemoMorse : f.MemoTesto;
    QCOMPARE(pannello->testo(), testo);
    // Neither pane is bound, so a later Salva cannot overwrite the longer file with the shorter
    // text.
    QVERIFY(f.FileTesto.isEmpty());
    QVERIFY(f.FileMorse.isEmpty());
    // mid(1) skips the open dialog's entry; the warning names the file and the character count.
    QCOMPARE(m_dialoghi->registro.mid(1),
             QStringList{QStringLiteral("avviso: Il file ") + nome
                         + QStringLiteral(" contiene un byte zero: è stato caricato solo il testo che lo precede, ") + quanti
                         + QStringLiteral(". Al salvataggio verrà chiesto un nuovo nome, per non sovrascrivere il file.")});
    QCOMPARE(messaggio(), caricamento(nome, " eseguito."));

    // "Salva" asks for a name rather than cut the file short.
    if (!pannello->vuoto())
        m_dialoghi->fileScelti = {std::nullopt};
    // Unbound, a non-empty pane makes Salva show its dialog, cancelled here; an empty pane saves
    // nothing and asks nothing.
    f.Salva1->trigger();
    // Two entries for an empty pane, three when the save dialog is shown.
    QCOMPARE(m_dialoghi->registro.size(), pannello->vuoto() ? 2 : 3);
    // In both cases the file on disk keeps all its bytes, zero byte included.
    QCOMPARE(leggiFile(nome), contenuto);
}

void TestDocumenti::estensioneSconosciuta_data()
{
    QTest::addColumn<QString>("nome");
    // Only a name ending in txt or mrs opens; a name that merely contains them, or comes close, is
    // refused.
    QTest::newRow("another extension") << "nota.doc";
    QTest::newRow("txt, but not at the end") << "txt.bak";
    QTest::newRow("two of three letters") << "lettera.tx";
    QTest::newRow("no extension") << "LEGGIMI";
    QTest::newRow("mrs and one more") << "prova.mrsx";
}

void TestDocumenti::estensioneSconosciuta()
{
    QFETCH(QString, nome);
    TFormMain &f = *m_finestra;
    scriviFile(nome, "x");
    m_dialoghi->fileScelti = {percorso(nome)};
    f.BitBtnApri->click();
    QCOMPARE(m_dialoghi->registro,
             (QStringList{QStringLiteral("apri: File di testo|*.txt|File Morse|*.mrs"),
                          QStringLiteral("errore: Impossibile aprire ") + nome
                              + QStringLiteral(": si possono aprire solo file .txt e .mrs.")}));
    QCOMPARE(f.windowTitle(), QStringLiteral("Puntilinea"));
    // The refusal comes in a box, and the status line stays empty.
    QCOMPARE(messaggio(), QString());
    QVERIFY(f.MemoTesto->vuoto());
    QVERIFY(f.MemoMorse->vuoto());
    QVERIFY(f.FileTesto.isEmpty());
    QVERIFY(f.FileMorse.isEmpty());
}

void TestDocumenti::fileTroppoGrande_data()
{
    QTest::addColumn<qint64>("dimensione");
    QTest::addColumn<bool>("pieno"); // text to the end; else "abc", a zero byte, and a hole
    QTest::addColumn<bool>("caricato");
    // The test capacity is 1 << 20, that is 1048576 bytes.
    const auto capacita = static_cast<qint64>(capacitaDiProva);
    QTest::newRow("exactly the capacity: loaded") << capacita << true << true;
    // A file one byte over the capacity is refused even though it holds nothing but text.
    QTest::newRow("one byte past it, text to the end: refused") << capacita + 1 << true << false;
    // With a zero byte after "abc" a load would stop at three bytes, yet the size alone must still
    // refuse the file.
    QTest::newRow("one byte past it, a zero byte early: refused from its size") << capacita + 1 << false << false;
    QTest::newRow("a gigabyte: refused from its size") << (qint64{1} << 30) << false << false;
}

void TestDocumenti::fileTroppoGrande()
{
    QFETCH(qint64, dimensione);
    QFETCH(bool, pieno);
    QFETCH(bool, caricato);
    const QString nome = QStringLiteral("grande.txt");
    {
        QFile file(percorso(nome));
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (pieno) {
            // Lines keep the pane quick to fill.
            const QByteArray riga = QByteArray(998, 'a') + "\r\n";
            // Lines of 1000 bytes, the last one cut to fit: 1048576 bytes make 1048 whole lines
            // plus 576 bytes, and one byte over makes the tail 577.
            for (qint64 scritti = 0; scritti < dimensione; scritti += riga.size())
                file.write(riga.left(dimensione - scritti));
        } else {
            file.write("abc\0", 4);
            // Resize grows the file to its full size without writing the remaining bytes.
            QVERIFY(file.resize(dimensione));
        }
        QCOMPARE(file.size(), dimensione);
    }
    TFormMain &f = *m_finestra;
    // Only the text pane's capacity is lowered, to the test size.
    f.MemoTesto->impostaCapacita(capacitaDiProva);
    m_dialoghi->fileScelti = {percorso(nome)};
    f.Apri1->trigger();
    const QString apri = QStringLiteral("apri: File di testo|*.txt|File Morse|*.mrs");
    if (caricato) {
        QCOMPARE(m_dialoghi->registro, QStringList{apri});
        // A file of exactly the capacity fills the pane to that same size.
        QCOMPARE(f.MemoTesto->dimensione(), capacitaDiProva);
        QCOMPARE(f.FileTesto, percorso(nome));
        return;
    }
    // The refusal uses the pane's capacity error and leaves the pane empty and unbound.
    QCOMPARE(m_dialoghi->registro, (QStringList{apri, QStringLiteral("errore: Text exceeds memo capacity.")}));
    QVERIFY(f.MemoTesto->vuoto());
    QVERIFY(f.FileTesto.isEmpty());
    QCOMPARE(f.windowTitle(), QStringLiteral("Puntilinea"));
    QCOMPARE(messaggio(), caricamento(nome, " non riuscito."));
}

void TestDocumenti::fileSenzaFine()
{
    // A device tells no size: it is read one byte past the capacity, and refused.
    const QString nome = QStringLiteral("senzafine.txt");
    // A symbolic link with a .txt name leads to /dev/zero, which never reaches an end.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), percorso(nome)));
    m_dialoghi->fileScelti = {percorso(nome)};
    m_finestra->Apri1->trigger();
    QCOMPARE(m_dialoghi->registro.last(), QStringLiteral("errore: Text exceeds memo capacity."));
    QVERIFY(m_finestra->FileTesto.isEmpty());
}

void TestDocumenti::andataERitorno_data()
{
    using puntilinea::Codifica;
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<Codifica>("codifica");
    // The UTF-8 byte order mark, placed before the content in the rows "with mark".
    const QByteArray bom("\xEF\xBB\xBF");
    // Each row gives the bytes on disk, the text the pane must show and the encoding the window
    // must record for that pane.
    QTest::newRow("UTF-8, accented Italian") << "lettera.txt" << QByteArray("perch\xC3\xA9 citt\xC3\xA0\r\n\xC3\xA8 cos\xC3\xAC")
                                             << QString::fromUtf8("perché città\r\nè così") << Codifica::Utf8;
    QTest::newRow("UTF-8 with mark, accented Italian") << "bom.txt" << bom + "perch\xC3\xA9"
                                                       << QString::fromUtf8("perché") << Codifica::Utf8ConBom;
    QTest::newRow("UTF-8 with mark, plain ASCII") << "ascii.txt" << bom + "SOS\r\n" << "SOS\r\n" << Codifica::Utf8ConBom;
    QTest::newRow("UTF-8, emoji") << "emoji.txt" << QByteArray("ciao \xF0\x9F\x98\x80\r\n")
                                  << QString::fromUtf8("ciao 😀\r\n") << Codifica::Utf8;
    QTest::newRow("UTF-8, CJK") << "cjk.txt" << QByteArray("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E")
                                << QString::fromUtf8("日本語") << Codifica::Utf8;
    QTest::newRow("UTF-8 with mark, CJK") << "cjkbom.txt" << bom + "\xE6\x97\xA5\xE6\x9C\xAC"
                                          << QString::fromUtf8("日本") << Codifica::Utf8ConBom;
    QTest::newRow("UTF-8 Morse") << "prova.mrs" << QByteArray("\xC2\xB7-/ -\xC2\xB7\xC2\xB7\xC2\xB7")
                                 << QString::fromUtf8("·-/ -···") << Codifica::Utf8;
    // The same text as the first row, one byte per letter, is read as Windows-1252.
    QTest::newRow("Windows-1252, accented Italian") << "vecchio.txt" << QByteArray("perch\xE9 citt\xE0\r\n\xE8 cos\xEC")
                                                    << QString::fromUtf8("perché città\r\nè così") << Codifica::Windows1252;
    QTest::newRow("Windows-1252, euro and quotes") << "euro.txt" << QByteArray("\x80 \x93s\xEC\x94")
                                                   << QString::fromUtf8("€ “sì”") << Codifica::Windows1252;
    QTest::newRow("Windows-1252 Morse") << "vecchio.mrs" << QByteArray("\xB7-/ -\xB7\xB7\xB7")
                                        << QString::fromUtf8("·-/ -···") << Codifica::Windows1252;
    // Bytes that decode as UTF-8 are taken as UTF-8, and saving writes them back unchanged.
    QTest::newRow("Windows-1252 that spells UTF-8: shown as UTF-8, bytes kept")
        << "strano.txt" << QByteArray("\xC3\xA9t\xC3\xA9") << QString::fromUtf8("été") << Codifica::Utf8;
}

void TestDocumenti::andataERitorno()
{
    using puntilinea::Codifica;
    QFETCH(QString, nome);
    QFETCH(QByteArray, contenuto);
    QFETCH(QString, testo);
    QFETCH(Codifica, codifica);
    TFormMain &f = *m_finestra;
    scriviFile(nome, contenuto);
    m_dialoghi->fileScelti = {percorso(nome)};
    f.Apri1->trigger();
    const bool morse = nome.endsWith(QLatin1String("mrs"));
    QCOMPARE((morse ? f.MemoMorse : f.MemoTesto)->testo(), testo);
    // The encoding found on loading is kept for each pane.
    QCOMPARE(morse ? f.CodificaMorse : f.CodificaTesto, codifica);

    // The file is removed so the compare sees the bytes the bound save writes in the recorded
    // encoding, mark included.
    QVERIFY(QFile::remove(percorso(nome)));
    f.Salva1->trigger(); // bound: written without a dialog
    QCOMPARE(leggiFile(nome), contenuto);
    // Only the open dialog logged an entry, because a bound save asks nothing.
    QCOMPARE(m_dialoghi->registro.size(), 1);
    // The status still shows the load message, since a bound save in the file's own encoding adds
    // none.
    QCOMPARE(messaggio(), caricamento(nome, " eseguito."));
}

void TestDocumenti::codificaScritta_data()
{
    using puntilinea::Codifica;
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("legato");
    QTest::addColumn<Codifica>("prima");
    QTest::addColumn<QByteArray>("byte");
    QTest::addColumn<QString>("esito"); // what follows "Salvataggio di t.txt"; "" : no message
    QTest::addColumn<Codifica>("dopo");
    // New text that Windows-1252 can hold is written in it, one byte per character.
    QTest::newRow("new text the code page holds: Windows-1252")
        << QString::fromUtf8("perché €") << false << Codifica::Windows1252 << QByteArray("perch\xE9 \x80") << " eseguito."
        << Codifica::Windows1252;
    // The code points U+0081 and U+009D are written as the single bytes 81 and 9D.
    QTest::newRow("C1 controls: Windows-1252") << QString::fromUtf8("\u0081\u009D") << false << Codifica::Windows1252
                                               << QByteArray("\x81\x9D") << " eseguito." << Codifica::Windows1252;
    // Text that Windows-1252 cannot hold switches the pane to UTF-8, and the status says so.
    QTest::newRow("new text with an emoji: UTF-8, and told")
        << QString::fromUtf8("città 😀") << false << Codifica::Windows1252 << QByteArray("citt\xC3\xA0 \xF0\x9F\x98\x80")
        << " eseguito (UTF-8)." << Codifica::Utf8;
    QTest::newRow("Greek into a Windows-1252 file: UTF-8, and told")
        << QString::fromUtf8("αβ\r\nγ") << true << Codifica::Windows1252 << QByteArray("\xCE\xB1\xCE\xB2\r\n\xCE\xB3")
        << " eseguito (UTF-8)." << Codifica::Utf8;
    // A bound save in the pane's own encoding leaves the status empty.
    QTest::newRow("UTF-8 file: UTF-8, nothing told") << QString::fromUtf8("città") << true << Codifica::Utf8
                                                     << QByteArray("citt\xC3\xA0") << "" << Codifica::Utf8;
    // A pane whose encoding carries the byte order mark is written with it.
    QTest::newRow("UTF-8 file with mark: the mark kept") << "SOS" << true << Codifica::Utf8ConBom
                                                         << QByteArray("\xEF\xBB\xBFSOS") << "" << Codifica::Utf8ConBom;
    QTest::newRow("text from a UTF-8 file saved as: UTF-8, nothing more told")
        << QString::fromUtf8("città") << false << Codifica::Utf8 << QByteArray("citt\xC3\xA0") << " eseguito."
        << Codifica::Utf8;
}

void TestDocumenti::codificaScritta()
{
    using puntilinea::Codifica;
    QFETCH(QString, testo);
    QFETCH(bool, legato);
    QFETCH(Codifica, prima);
    QFETCH(QByteArray, byte);
    QFETCH(QString, esito);
    QFETCH(Codifica, dopo);
    TFormMain &f = *m_finestra;
    const QString nome = QStringLiteral("t.txt");
    // The text goes in as Unicode, and the encoding is preset as though it had been read from a
    // file.
    f.MemoTesto->impostaTesto(testo);
    f.CodificaTesto = prima;
    // Bound, the file is written with no dialog; unbound, the dialog chooses t.txt.
    if (legato)
        f.FileTesto = percorso(nome);
    else
        m_dialoghi->fileScelti = {percorso(nome)};
    f.Salva1->trigger();
    QCOMPARE(leggiFile(nome), byte);
    QCOMPARE(messaggio(), esito.isEmpty() ? QString() : QStringLiteral("Salvataggio di ") + TFormMain::PercorsoBreve(percorso(nome)) + esito);
    QCOMPARE(f.CodificaTesto, dopo);
    // Read back, the file gives the text that was saved.
    m_dialoghi->fileScelti = {percorso(nome)};
    // The pane is not empty, so the open asks first; No discards the text before the file is read
    // back.
    m_dialoghi->risposte = {Risposta::No};
    f.Apri1->trigger();
    // Whatever encoding was chosen, reading the file back gives the same text.
    QCOMPARE(f.MemoTesto->testo(), testo);
}

// Creates the application object that Qt Test needs and runs every test slot of the class.
QTEST_MAIN(TestDocumenti)
#include "tst_documenti.moc"
