// The editor the panes are made of: wrapping against Qt's own line breaker, the kept
// wrap index against one built from scratch, editing, undo, selection, clipboard, input
// methods, accessibility, the change signal, and a book-sized text.
#include "ProvaEditore.h"
#include "editore/Editore.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>

#include <functional>
#include <memory>

using namespace puntilinea;

namespace {

// The width lines are wrapped to, as avvolgiConQt is given it: the viewport's width less 2 * 4 and
// one pixel more. For a viewport 300 px wide that is 300 - 8 - 1 = 291.
qreal larghezzaUtile(const Editore &editore)
{
    return editore.viewport()->width() - 2 * 4 - 1;
}

// Where Qt's own line breaker starts each line of `testo`, paragraph by paragraph, with
// kerning off as the editor lays text out.
std::vector<qsizetype> avvolgiConQt(const QString &testo, QFont font, qreal larghezza)
{
    // The font arrives by value, so turning kerning off here leaves the caller's font as it was.
    font.setKerning(false);
    // The first line always starts at 0, even for empty text: "" gives {0}, and "\n\n\n" gives {0,
    // 1, 2, 3}, since each of its four empty paragraphs lays out one line with textStart 0 and
    // only the following paragraph's start is pushed.
    std::vector<qsizetype> inizi{0};
    // Only '\n' separates paragraphs here.
    const QStringList paragrafi = testo.split(u'\n');
    qsizetype base = 0;
    for (qsizetype p = 0; p < paragrafi.size(); ++p) {
        // Each paragraph is laid out on its own, so its line starts are relative to it, and base
        // turns them into places in the whole text.
        QTextLayout disposizione(paragrafi[p], font);
        QTextOption opzioni;
        // Lines break at word boundaries, and inside a word only when the word alone is wider than
        // the line, as with the long word in avvolgimentoComeQt_data.
        opzioni.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        disposizione.setTextOption(opzioni);
        disposizione.beginLayout();
        // createLine gives an invalid line once the paragraph's text is used up; setting each
        // line's width is what decides where it ends and so where the next one starts.
        for (QTextLine riga = disposizione.createLine(); riga.isValid(); riga = disposizione.createLine()) {
            riga.setLineWidth(larghezza);
            // A paragraph's first line is skipped: its start, 0 or base, was pushed already.
            if (riga.textStart() > 0)
                inizi.push_back(base + riga.textStart());
        }
        disposizione.endLayout();
        // The +1 counts the '\n' that split removed.
        base += paragrafi[p].size() + 1;
        // The next paragraph's start is pushed only if there is one. For "ab\ncd": 0 is already
        // there, "ab" lays out one line, base becomes 3 and is pushed; "cd" is last, so base 6 is
        // not, giving {0, 3}.
        if (p + 1 < paragrafi.size())
            inizi.push_back(base);
    }
    return inizi;
}

// The line starts the editor reports, one for each screen line, in order, as compared with
// avvolgiConQt and with avvolgiDaCapo.
std::vector<qsizetype> indiceMostrato(const Editore &editore)
{
    std::vector<qsizetype> inizi;
    for (int riga = 0; riga < editore.righe(); ++riga)
        inizi.push_back(editore.inizioRiga(riga));
    return inizi;
}

// Groups of dots and dashes, one space between groups and three between words, ending in a space:
// repeated, it makes one long paragraph that can break only at spaces.
const QString morse = QStringLiteral(".... . .-.. .-.. ---   .-- --- .-. .-.. -..   -.-. --- -- .   ... - .- ..   "
                                     "-- --- .-.. - ---   -... . -. .   --. .-. .- --.. .. .   -.-.-- ");

// Up to four keys, each with its modifiers.
template <typename... Tasti>
QKeySequence sequenza(Tasti... tasti)
{
    // Each argument, a key alone or a key with modifiers, becomes one QKeyCombination;
    // QKeySequence takes at most four of them.
    return QKeySequence(QKeyCombination(tasti)...);
}

// Sends each combination of the sequence as a separate key click with its own modifiers, so a
// sequence of several keys is typed one key after another, never matched as a shortcut of several
// strokes.
void premi(QWidget *widget, const QKeySequence &tasti)
{
    for (int i = 0; i < tasti.count(); ++i)
        QTest::keyClick(widget, tasti[i].key(), tasti[i].keyboardModifiers());
}

} // namespace

// Every test with a _data slot runs once for each row added there, its columns read back with
// QFETCH.
class TestEditore : public QObject {
    Q_OBJECT

private slots:
    void avvolgimentoComeQt_data();
    void avvolgimentoComeQt();
    void indiceSeguitoLeModifiche_data();
    void indiceSeguitoLeModifiche();
    void inTestaAlTesto_data();
    void inTestaAlTesto();
    void tasti_data();
    void tasti();
    void righeAvvolteDaTastiera();
    void annullaERipeti_data();
    void annullaERipeti();
    void segnaleCambiato_data();
    void segnaleCambiato();
    void selezioneColMouse();
    void scorrimentoTrascinando();
    void clicDopoUnCarattereDoppio();
    void appunti_data();
    void appunti();
    void rilascioDiTesto();
    void metodoDiInput();
    void cursoreNellaComposizione_data();
    void cursoreNellaComposizione();
    void testoAccessibile();
    void eventiAccessibili();
    void menuContestuale();
    void tabCambiaFuoco();
    void aspetto();
    void cursoreVisibile_data();
    void cursoreVisibile();
    void evidenzaEPosizione();
    void testoGrande();
    void disposizionePigra_data();
    void disposizionePigra();
};

// --- Wrapping ------------------------------------------------------------------------------

void TestEditore::avvolgimentoComeQt_data()
{
    // One row is a text, the width of the editor, and a point size, where a negative size stands
    // for the proportional rows below.
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("larghezza");
    QTest::addColumn<int>("punti");

    // Hyphens, punctuation, an empty paragraph, runs of two and three spaces and trailing spaces:
    // the places where a line may break, or may not.
    const QString prosa = QStringLiteral(
        "The quick brown fox jumps over the lazy dog, a well-known pangram; twenty-one words "
        "or so, with some punctuation! And numbers: 1234567 89.\nA second paragraph\n\nafter an empty one.  "
        "Double  spaces   and trailing ones   ");
    // One word of 301 letters followed by " fine": wider than every width tried, so it can only be
    // broken inside the word.
    const QString parolaLunga = QStringLiteral("x") + QStringLiteral("abcdefghij").repeated(30) + QStringLiteral(" fine");
    // Four sizes, three widths and three texts make 36 rows.
    for (int punti : {8, 12, 24, 40})
        for (int larghezza : {120, 301, 517}) {
            QTest::addRow("Morse, %d pt, %d px", punti, larghezza) << morse.repeated(8) << larghezza << punti;
            QTest::addRow("prosa, %d pt, %d px", punti, larghezza) << prosa << larghezza << punti;
            QTest::addRow("parola piu' larga della riga, %d pt, %d px", punti, larghezza)
                << parolaLunga << larghezza << punti;
        }
    QTest::newRow("accenti e simboli") << QStringLiteral("Perché così è più già ù € «virgolette» ") + morse << 200 << 12;
    // The empty text must give the single line start 0.
    QTest::newRow("vuoto") << QString() << 200 << 10;
    QTest::newRow("solo a capo") << QStringLiteral("\n\n\n") << 200 << 10;
    // A proportional font: the panes use a fixed one, but nothing here counts on it.
    for (int larghezza : {150, 333})
        QTest::addRow("proporzionale, %d px", larghezza) << prosa + morse << larghezza << -1;
}

void TestEditore::avvolgimentoComeQt()
{
    QFETCH(QString, testo);
    QFETCH(int, larghezza);
    QFETCH(int, punti);
    // A negative size picks the proportional rows: the editor is made at 11 pt, then given DejaVu
    // Sans at the same size.
    auto editore = nuovoEditore(testo, larghezza, punti < 0 ? 11 : punti);
    if (punti < 0) {
        QFont proporzionale(QStringLiteral("DejaVu Sans"), 11);
        // QFontInfo reports the font actually matched, so the row fails instead of comparing a
        // fixed font once more when the matched one is not proportional.
        QVERIFY(!QFontInfo(proporzionale).fixedPitch());
        editore->setFont(proporzionale);
    }
    // The expectation uses the editor's font as it now is, after any setFont above, and the width
    // it wraps to.
    const std::vector<qsizetype> attesi = avvolgiConQt(testo, editore->font(), larghezzaUtile(*editore));
    QCOMPARE(indiceMostrato(*editore), attesi);
    QCOMPARE(editore->testo(), testo); // wrapping adds nothing
}

// Random edits, many of them on line starts and on the edges of earlier edits (the table's
// piece boundaries): after each, the index kept up to date must be the one built afresh,
// and undoing them all must give back the text.
void TestEditore::indiceSeguitoLeModifiche_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("larghezza");
    QTest::newRow("Morse in una riga") << morse.repeated(20) << 250;
    QTest::newRow("prosa con a capo") << QStringLiteral("Some words here, and-hyphens too\nthen more ").repeated(30)
                                      << 180;
    QTest::newRow("senza spazi") << QStringLiteral("abcdefghijklmnopqrstuvwxyz").repeated(40) << 140;
}

void TestEditore::indiceSeguitoLeModifiche()
{
    QFETCH(QString, testo);
    QFETCH(int, larghezza);
    // The editor's font is left as nuovoEditore gives it.
    auto editore = nuovoEditore(testo, larghezza);
    QString atteso = testo;
    // A fixed seed makes the 300 edits the same on every run, so a failure can be repeated.
    QRandomGenerator caso(1833);
    const QString inserti[] = {QStringLiteral("x"), QStringLiteral(" "), QStringLiteral("\n"), QStringLiteral("-. --"),
                               QStringLiteral("parolalunghissimasenzaspaziochenoncista"), QStringLiteral("a b c d e")};
    // Every place where an edit began or ended, starting from 0; case 1 below picks one of them,
    // so that new edits fall on the edges of earlier ones.
    std::vector<qsizetype> bordi{0};
    for (int passo = 0; passo < 300; ++passo) {
        qsizetype posizione;
        switch (caso.bounded(3)) {
        case 0:
            // The start of a line as the editor wrapped it.
            posizione = editore->inizioRiga(static_cast<int>(caso.bounded(editore->righe())));
            break;
        case 1:
            posizione = bordi[caso.bounded(static_cast<quint32>(bordi.size()))];
            break;
        default:
            // Anywhere from 0 to the text's length, both included.
            posizione = caso.bounded(static_cast<quint32>(atteso.size() + 1));
        }
        // A line start or an edge recorded earlier may now lie past the end after later deletions,
        // so it is brought back within the text.
        posizione = std::min(posizione, atteso.size());
        // One edit in four removes up to 29 units, the others none, never past the end: at 10 in a
        // text of 20, a draw of 25 removes 10.
        const qsizetype togli = std::min<qsizetype>(caso.bounded(4) == 0 ? caso.bounded(30) : 0, atteso.size() - posizione);
        // One edit in three inserts nothing, so an edit may only delete, or, when togli is also 0,
        // change nothing at all.
        const QString metti = caso.bounded(3) == 0 ? QString() : inserti[caso.bounded(static_cast<quint32>(std::size(inserti)))];
        // The same replacement is made on the editor and on the plain QString that mirrors it.
        editore->sostituisci(posizione, posizione + togli, metti);
        atteso.replace(posizione, togli, metti);
        bordi.push_back(posizione);
        // The end of the inserted text, kept within the text.
        bordi.push_back(std::min(atteso.size(), posizione + metti.size()));
        QCOMPARE(editore->testo(), atteso);
        // QFAIL names the step and the place, so that the failing edit can be found again with the
        // same seed.
        if (indiceMostrato(*editore) != editore->avvolgiDaCapo())
            QFAIL(qPrintable(QStringLiteral("index out of step after edit %1 at %2").arg(passo).arg(posizione)));
    }
    // Undoing step by step until nothing is left to undo must give back the starting text and an
    // index in agreement with the one built afresh.
    while (editore->puoAnnullare())
        editore->annulla();
    QCOMPARE(editore->testo(), testo);
    QCOMPARE(indiceMostrato(*editore), editore->avvolgiDaCapo());
}

// Text put at the very start, where the rewrap begins, ending in a line break: the old
// first line is found again further on, and the index must still be the one built afresh.
void TestEditore::inTestaAlTesto_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("messo");
    QTest::newRow("a line break") << QStringLiteral("ab\ncd\nef") << QStringLiteral("\n");
    QTest::newRow("a word and a line break") << QStringLiteral("ab\ncd\nef") << QStringLiteral("x\n");
    QTest::newRow("two line breaks") << QStringLiteral("ab\ncd") << QStringLiteral("\n\n");
    QTest::newRow("before wrapped Morse") << morse.repeated(10) << QStringLiteral("-- \n");
}

void TestEditore::inTestaAlTesto()
{
    QFETCH(QString, testo);
    QFETCH(QString, messo);
    auto editore = nuovoEditore(testo, 200);
    QVERIFY(editore->righe() > 0); // the index is built before the edit
    // Inserts messo at position 0, before any other text.
    editore->sostituisci(0, 0, messo);
    QCOMPARE(editore->testo(), messo + testo);
    QCOMPARE(indiceMostrato(*editore), editore->avvolgiDaCapo());
}

// --- Keys ----------------------------------------------------------------------------------

void TestEditore::tasti_data()
{
    // A row gives the starting text and cursor, the keys pressed, and the text, cursor and anchor
    // expected after them.
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("cursore");
    QTest::addColumn<QKeySequence>("tasti");
    QTest::addColumn<QString>("atteso");
    QTest::addColumn<int>("cursoreAtteso");
    QTest::addColumn<int>("ancoraAttesa");

    // The line break takes one unit of the text, so the cursor after it stands at 3, with no
    // selection.
    QTest::newRow("Invio spezza la riga") << "abcd" << 2 << sequenza(Qt::Key_Return) << "ab\ncd" << 3 << 3;
    QTest::newRow("Maiusc+Invio e' un a capo come gli altri")
        << "abcd" << 2 << sequenza(Qt::SHIFT | Qt::Key_Return) << "ab\ncd" << 3 << 3;
    QTest::newRow("Backspace all'inizio non fa nulla") << "abc" << 0 << sequenza(Qt::Key_Backspace) << "abc" << 0 << 0;
    QTest::newRow("Backspace unisce le righe") << "ab\ncd" << 3 << sequenza(Qt::Key_Backspace) << "abcd" << 2 << 2;
    QTest::newRow("Canc alla fine non fa nulla") << "abc" << 3 << sequenza(Qt::Key_Delete) << "abc" << 3 << 3;
    QTest::newRow("Canc toglie il carattere dopo") << "abc" << 1 << sequenza(Qt::Key_Delete) << "ac" << 1 << 1;
    // From the end of "uno due" only "due" goes; the space before it stays, leaving "uno " with
    // the cursor at 4.
    QTest::newRow("Ctrl+Backspace toglie la parola")
        << "uno due" << 7 << sequenza(Qt::CTRL | Qt::Key_Backspace) << "uno " << 4 << 4;
    // Two Shift+Right select "bc" from 1 to 3; typing x replaces the selection and leaves the
    // cursor after it, at 2.
    QTest::newRow("Maiusc+destra seleziona, un tasto la sostituisce")
        << "abcd" << 1 << sequenza(Qt::SHIFT | Qt::Key_Right, Qt::SHIFT | Qt::Key_Right, Qt::Key_X) << "axd" << 2 << 2;
    QTest::newRow("sinistra senza Maiusc va all'inizio della selezione")
        << "abcd" << 1 << sequenza(Qt::SHIFT | Qt::Key_Right, Qt::SHIFT | Qt::Key_Right, Qt::Key_Left) << "abcd" << 1 << 1;
    // Ctrl+End takes the cursor to 8; Ctrl+Shift+Home then moves it to 0 while the anchor stays at
    // 8.
    QTest::newRow("Ctrl+Fine e Ctrl+Maiusc+Inizio")
        << "ab\ncd\nef" << 4 << sequenza(Qt::CTRL | Qt::Key_End, Qt::CTRL | Qt::SHIFT | Qt::Key_Home) << "ab\ncd\nef" << 0 << 8;
    // Ctrl+Right from 0 passes the group and the space after it, landing at 5, the start of the
    // next group.
    QTest::newRow("Ctrl+destra salta un gruppo Morse") << ".-.. ---" << 0 << sequenza(Qt::CTRL | Qt::Key_Right) << ".-.. ---"
                                                       << 5 << 5;
    // From column 5 of "abcdef", Down lands at the end of "ab" (9), and the next Down goes back to
    // column 5 of the third line: 10 + 5 = 15, so the column aimed at is kept across the short
    // line.
    QTest::newRow("su e giu' tra righe di lunghezza diversa")
        << "abcdef\nab\nabcdef" << 5 << sequenza(Qt::Key_Down, Qt::Key_Down) << "abcdef\nab\nabcdef" << 15 << 15;
    // Home goes from 5 to 3, the start of "cdef"; Shift+End then selects to 7, before the next
    // '\n', with the anchor at 3.
    QTest::newRow("Inizio e Maiusc+Fine nella riga") << "ab\ncdef\ngh" << 5 << sequenza(Qt::Key_Home, Qt::SHIFT | Qt::Key_End)
                                                     << "ab\ncdef\ngh" << 7 << 3;
    QTest::newRow("Ctrl+A e Canc svuotano") << "ab\ncd" << 1 << sequenza(Qt::CTRL | Qt::Key_A, Qt::Key_Delete) << "" << 0 << 0;
    // Right from 1 passes both halves of the emoji, to 3; Backspace then removes both, leaving
    // "ab" with the cursor at 1.
    QTest::newRow("coppia surrogata come un carattere")
        << QStringLiteral("a\U0001F600b") << 1 << sequenza(Qt::Key_Right, Qt::Key_Backspace) << "ab" << 1 << 1;
}

void TestEditore::tasti()
{
    QFETCH(QString, testo);
    QFETCH(int, cursore);
    QFETCH(QKeySequence, tasti);
    QFETCH(QString, atteso);
    QFETCH(int, cursoreAtteso);
    QFETCH(int, ancoraAttesa);
    // At 400 px none of these short texts wraps.
    auto editore = nuovoEditore(testo, 400);
    editore->impostaCursore(cursore);
    premi(editore.get(), tasti);
    QCOMPARE(editore->testo(), atteso);
    QCOMPARE(editore->cursore(), cursoreAtteso);
    QCOMPARE(editore->ancora(), ancoraAttesa);
}

void TestEditore::righeAvvolteDaTastiera()
{
    // At 200 px the Morse wraps into many lines; more than three views of them leave room for the
    // PageDown and the scrolling below.
    auto editore = nuovoEditore(morse.repeated(40), 200);
    QVERIFY(editore->righe() > 3 * editore->righeVisibili());
    const qsizetype secondaRiga = editore->inizioRiga(1);

    // End stops before the space the line broke at, so the cursor stays on that line.
    QTest::keyClick(editore.get(), Qt::Key_End);
    QCOMPARE(editore->cursore(), secondaRiga - 1);
    QCOMPARE(editore->rigaDi(editore->cursore()), 0);
    QTest::keyClick(editore.get(), Qt::Key_Home);
    QCOMPARE(editore->cursore(), 0);

    // Down keeps the column across lines that wrap at different places.
    editore->impostaCursore(3);
    // The x of position 3 on the first line; each Down may land up to the widest character of the
    // font away from it, since the lines wrap at different places.
    const int x = editore->rettangoloCarattere(3).x();
    for (int riga = 1; riga <= 4; ++riga) {
        QTest::keyClick(editore.get(), Qt::Key_Down);
        QCOMPARE(editore->rigaDi(editore->cursore()), riga);
        QVERIFY(qAbs(editore->rettangoloCarattere(editore->cursore()).x() - x) <= editore->fontMetrics().maxWidth());
    }

    // A page down moves a page and keeps the cursor in view.
    QTest::keyClick(editore.get(), Qt::Key_PageDown);
    QCOMPARE(editore->rigaDi(editore->cursore()), 4 + editore->righeVisibili());
    const int riga = editore->rigaDi(editore->cursore());
    QVERIFY(riga >= editore->primaRigaVisibile() && riga < editore->primaRigaVisibile() + editore->righeVisibili());

    // Ctrl+Shift+End selects to the end, and the end is then in view.
    QTest::keyClick(editore.get(), Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(editore->cursore(), editore->lunghezza());
    // Once the end is selected, the last line is at the bottom of the view, so the first line
    // shown is the line count less the lines in view.
    QCOMPARE(editore->primaRigaVisibile(), editore->righe() - editore->righeVisibili());
}

// --- Undo ------------------------------------------------------------------------------------

void TestEditore::annullaERipeti_data()
{
    QTest::addColumn<QKeySequence>("ripeti");
    QTest::newRow("Ctrl+Y") << QKeySequence(Qt::CTRL | Qt::Key_Y);
    QTest::newRow("Ctrl+Maiusc+Z") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
}

void TestEditore::annullaERipeti()
{
    QFETCH(QKeySequence, ripeti);
    // Undo is always Ctrl+Z; the row decides which key combination is used to redo.
    const QKeySequence annulla(Qt::CTRL | Qt::Key_Z);
    auto editore = nuovoEditore(QStringLiteral("uno due"));
    editore->impostaCursore(3);
    // keyClicks sends one key press for each character of the string.
    QTest::keyClicks(editore.get(), QStringLiteral(" e mezzo"));
    editore->impostaCursore(0);
    QTest::keyClick(editore.get(), Qt::Key_Delete);
    QCOMPARE(editore->testo(), QStringLiteral("no e mezzo due"));

    // The deletion, then all the typing in one step, each putting the cursor back.
    premi(editore.get(), annulla);
    QCOMPARE(editore->testo(), QStringLiteral("uno e mezzo due"));
    QCOMPARE(editore->cursore(), 0);
    premi(editore.get(), annulla);
    QCOMPARE(editore->testo(), QStringLiteral("uno due"));
    QCOMPARE(editore->cursore(), 3);
    QVERIFY(!editore->puoAnnullare());
    // Undoing with nothing left to undo changes nothing.
    premi(editore.get(), annulla);
    QCOMPARE(editore->testo(), QStringLiteral("uno due"));

    // Redo gives the steps back in the order they were undone: the typing first, then the
    // deletion.
    premi(editore.get(), ripeti);
    QCOMPARE(editore->testo(), QStringLiteral("uno e mezzo due"));
    premi(editore.get(), ripeti);
    QCOMPARE(editore->testo(), QStringLiteral("no e mezzo due"));
    QVERIFY(!editore->puoRipetere());

    // A new edit forgets what could have been redone; setting the text forgets it all.
    premi(editore.get(), annulla);
    // A new letter typed after an undo.
    QTest::keyClick(editore.get(), Qt::Key_X);
    QVERIFY(!editore->puoRipetere());
    editore->impostaTesto(QStringLiteral("nuovo"));
    QVERIFY(!editore->puoAnnullare());
}

// --- The change signal -------------------------------------------------------------------

void TestEditore::segnaleCambiato_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("cursore");
    QTest::addColumn<QKeySequence>("tasti");
    // cambi is the number of change signals expected for the keys of the row.
    QTest::addColumn<int>("cambi");

    // One signal for each key that changes the text: one letter gives 1, three letters 3.
    QTest::newRow("un carattere") << "ab" << 1 << sequenza(Qt::Key_X) << 1;
    QTest::newRow("tre caratteri") << "ab" << 1 << sequenza(Qt::Key_X, Qt::Key_Y, Qt::Key_Z) << 3;
    // Keys at a place where they can remove nothing change nothing and send no signal.
    QTest::newRow("Backspace all'inizio") << "ab" << 0 << sequenza(Qt::Key_Backspace) << 0;
    QTest::newRow("Canc alla fine") << "ab" << 2 << sequenza(Qt::Key_Delete) << 0;
    QTest::newRow("movimenti e selezione") << "ab\ncd" << 0
                                           << sequenza(Qt::Key_Right, Qt::SHIFT | Qt::Key_Down, Qt::CTRL | Qt::Key_A) << 0;
    QTest::newRow("copiare") << "ab" << 0 << sequenza(Qt::CTRL | Qt::Key_A, Qt::CTRL | Qt::Key_C) << 0;
    // Shift+Right selects "a" and typing a puts the same letter in its place: the text is
    // unchanged, so no signal is expected.
    QTest::newRow("un carattere uguale sopra se stesso") << "ab" << 0 << sequenza(Qt::SHIFT | Qt::Key_Right, Qt::Key_A) << 0;
    QTest::newRow("annullare senza nulla da annullare") << "ab" << 0 << sequenza(Qt::CTRL | Qt::Key_Z) << 0;
    // Typing, undoing and redoing each change the text once, three signals in all.
    QTest::newRow("scrivere, annullare, ripetere") << "ab" << 0
                                                   << sequenza(Qt::Key_X, Qt::CTRL | Qt::Key_Z, Qt::CTRL | Qt::Key_Y) << 3;
}

void TestEditore::segnaleCambiato()
{
    QFETCH(QString, testo);
    QFETCH(int, cursore);
    QFETCH(QKeySequence, tasti);
    QFETCH(int, cambi);
    auto editore = nuovoEditore(testo);
    editore->impostaCursore(cursore);
    // The spy is made after the cursor is set, so only the keys below are counted.
    QSignalSpy spia(editore.get(), &Editore::cambiato);
    premi(editore.get(), tasti);
    QCOMPARE(spia.count(), cambi);
}

// --- Mouse -----------------------------------------------------------------------------------

void TestEditore::selezioneColMouse()
{
    // At 400 px neither line wraps: the '\n' is at 15 and "delta" starts at 16.
    auto editore = nuovoEditore(QStringLiteral("alfa beta gamma\ndelta epsilon"), 400);
    QWidget *vista = editore->viewport();
    const auto centro = [&](qsizetype posizione) { return editore->rettangoloCarattere(posizione).center(); };
    // The left edge of a character at the height of its middle: a click there lands before that
    // character.
    const auto bordo = [&](qsizetype posizione) {
        const QRect r = editore->rettangoloCarattere(posizione);
        return QPoint(r.left(), r.center().y());
    };

    QTest::mouseClick(vista, Qt::LeftButton, {}, bordo(5));
    QCOMPARE(editore->cursore(), 5);
    QVERIFY(!editore->haSelezione());

    // A Shift+click extends the selection from the cursor at 5 to 22, the start of "epsilon".
    QTest::mouseClick(vista, Qt::LeftButton, Qt::ShiftModifier, bordo(22));
    QCOMPARE(editore->inizioSelezione(), 5);
    QCOMPARE(editore->fineSelezione(), 22);

    // A double click in the middle of the 'm' at 11 selects the whole word around it, "gamma".
    QTest::mouseDClick(vista, Qt::LeftButton, {}, centro(11));
    QCOMPARE(editore->testoSelezionato(), QStringLiteral("gamma"));

    QTest::mouseClick(vista, Qt::LeftButton, {}, bordo(0));
    // A press at 2, a move and a release at 18 select across the line break: the anchor stays at 2
    // and the selected text holds the '\n' and "de", since 18 = 16 + 2.
    QTest::mousePress(vista, Qt::LeftButton, {}, bordo(2));
    QTest::mouseMove(vista, bordo(18));
    QTest::mouseRelease(vista, Qt::LeftButton, {}, bordo(18));
    QCOMPARE(editore->ancora(), 2);
    QCOMPARE(editore->cursore(), 18);
    QCOMPARE(editore->testoSelezionato(), QStringLiteral("fa beta gamma\nde"));

    // Past the end of a line, the click lands at its end.
    QTest::mouseClick(vista, Qt::LeftButton, {}, QPoint(vista->width() - 3, centro(0).y()));
    QCOMPARE(editore->cursore(), 15);
}

// --- Clipboard ---------------------------------------------------------------------------------

// Held below the view while selecting, the pointer scrolls it on by itself, without
// moving, extending the selection, as the desktop's fields do; let go, it stops.
void TestEditore::scorrimentoTrascinando()
{
    // 200 short lines: many more than the view shows, so there is room to scroll both ways.
    QStringList righe;
    for (int i = 0; i < 200; ++i)
        righe << QStringLiteral("riga %1").arg(i);
    auto editore = nuovoEditore(righe.join(u'\n'));
    QWidget *vista = editore->viewport();
    QTest::mousePress(vista, Qt::LeftButton, {}, QPoint(10, 10));
    const qsizetype premuto = editore->cursore();
    // The only move is this one, 20 px below the viewport; QTRY_VERIFY waits until the scroll has
    // gone on by five more, which only the editor's own scrolling can do.
    QTest::mouseMove(vista, QPoint(10, vista->height() + 20));
    const int dopoIlMoto = editore->verticalScrollBar()->value();
    QTRY_VERIFY(editore->verticalScrollBar()->value() >= dopoIlMoto + 5);
    // The anchor stays where the button went down while the cursor follows the scrolling.
    QCOMPARE(editore->ancora(), premuto);
    // The cursor is on the last line in view, or beyond it.
    QVERIFY(editore->rigaDi(editore->cursore()) >= editore->primaRigaVisibile() + editore->righeVisibili() - 1);
    QTest::mouseRelease(vista, Qt::LeftButton, {}, QPoint(10, vista->height() + 20));
    const int fermo = editore->verticalScrollBar()->value();
    // 200 ms after the release with no change to the bar shows that the scrolling stopped.
    QTest::qWait(200);
    QCOMPARE(editore->verticalScrollBar()->value(), fermo);
    // Above the view, back up (pressed elsewhere, so as not to be a double click, and
    // outside a selection, so as not to drag it).
    editore->impostaCursore(editore->inizioRiga(editore->primaRigaVisibile() + 1));
    // Putting the cursor on a line already in view does not scroll.
    QCOMPARE(editore->verticalScrollBar()->value(), fermo);
    QTest::mousePress(vista, Qt::LeftButton, {}, QPoint(40, vista->height() / 2));
    QTest::mouseMove(vista, QPoint(10, -20));
    QTRY_VERIFY(editore->verticalScrollBar()->value() <= fermo - 5);
    QTest::mouseRelease(vista, Qt::LeftButton, {}, QPoint(10, -20));
    // The drag upwards leaves a selection from the press.
    QVERIFY(editore->haSelezione());
}

void TestEditore::clicDopoUnCarattereDoppio()
{
    // A character beyond U+FFFF is two units of the text and one of the line: a click
    // past it lands where it is drawn.
    auto editore = nuovoEditore(QString::fromUtf8("a\U0001F600bcdef"), 400);
    // 2 is left out: it lies between the two halves of the emoji, where the text is two units and
    // the line one; 3 is just after the emoji.
    for (qsizetype posizione : {0, 1, 3, 4, 7}) {
        const QRect r = editore->rettangoloCarattere(posizione);
        QTest::mouseClick(editore->viewport(), Qt::LeftButton, {}, QPoint(r.left(), r.center().y()));
        QCOMPARE(editore->cursore(), posizione);
    }
}

void TestEditore::appunti_data()
{
    // A row gives the keys pressed over the selection, the text after them and what the clipboard
    // then holds.
    QTest::addColumn<QKeySequence>("tasti");
    QTest::addColumn<QString>("atteso");
    QTest::addColumn<QString>("appunti");

    // The selection is "beta gamma delta", over the place the line wraps.
    QTest::newRow("Ctrl+C") << sequenza(Qt::CTRL | Qt::Key_C) << "alfa beta gamma delta epsilon" << "beta gamma delta";
    QTest::newRow("Ctrl+Ins") << sequenza(Qt::CTRL | Qt::Key_Insert) << "alfa beta gamma delta epsilon" << "beta gamma delta";
    // Cutting leaves the spaces on both sides of the selection, so "alfa" and "epsilon" are two
    // spaces apart.
    QTest::newRow("Ctrl+X") << sequenza(Qt::CTRL | Qt::Key_X) << "alfa  epsilon" << "beta gamma delta";
    QTest::newRow("Maiusc+Canc") << sequenza(Qt::SHIFT | Qt::Key_Delete) << "alfa  epsilon" << "beta gamma delta";
    // Pasting replaces the selection with "prima", put on the clipboard before each row.
    QTest::newRow("Ctrl+V") << sequenza(Qt::CTRL | Qt::Key_V) << "alfa prima epsilon" << "prima";
    QTest::newRow("Maiusc+Ins") << sequenza(Qt::SHIFT | Qt::Key_Insert) << "alfa prima epsilon" << "prima";
    // The cut text goes to the clipboard, Ctrl+Home takes the cursor to 0, and pasting puts it
    // there, right before "alfa".
    QTest::newRow("tagliare e incollare altrove")
        << sequenza(Qt::CTRL | Qt::Key_X, Qt::CTRL | Qt::Key_Home, Qt::CTRL | Qt::Key_V) << "beta gamma deltaalfa  epsilon"
        << "beta gamma delta";
}

void TestEditore::appunti()
{
    QFETCH(QKeySequence, tasti);
    QFETCH(QString, atteso);
    QFETCH(QString, appunti);
    // The clipboard is set before every row: the paste rows read it, the copy and cut rows
    // overwrite it.
    QGuiApplication::clipboard()->setText(QStringLiteral("prima"));
    auto editore = nuovoEditore(QStringLiteral("alfa beta gamma delta epsilon"), 120);
    QVERIFY(editore->righe() > 1);
    // Selects from 5 to 21, "beta gamma delta".
    editore->seleziona(5, 21);
    premi(editore.get(), tasti);
    QCOMPARE(editore->testo(), atteso);
    QCOMPARE(QGuiApplication::clipboard()->text(), appunti);
}

void TestEditore::rilascioDiTesto()
{
    auto editore = nuovoEditore(QStringLiteral("alfa beta"));
    QSignalSpy spia(editore.get(), &Editore::cambiato);
    QMimeData dati;
    dati.setText(QStringLiteral("XY"));
    // Two pixels into the box of position 5, the 'b' of "beta", so the drop lands before it.
    const QPoint punto = editore->rettangoloCarattere(5).topLeft() + QPoint(0, 2);

    // Text offered to the viewport is accepted at the enter event; the drop inserts "XY" at 5,
    // selects it, and sends one change signal.
    QDragEnterEvent entra(punto, Qt::CopyAction, &dati, Qt::LeftButton, {});
    QApplication::sendEvent(editore->viewport(), &entra);
    QVERIFY(entra.isAccepted());
    QDropEvent lascia(punto, Qt::CopyAction, &dati, Qt::LeftButton, {});
    QApplication::sendEvent(editore->viewport(), &lascia);
    QCOMPARE(editore->testo(), QStringLiteral("alfa XYbeta"));
    QCOMPARE(editore->testoSelezionato(), QStringLiteral("XY"));
    QCOMPARE(spia.count(), 1);

    // Data with an image and no text is refused as soon as it enters.
    QMimeData immagine;
    immagine.setImageData(QImage(2, 2, QImage::Format_RGB32));
    QDragEnterEvent altro(punto, Qt::CopyAction, &immagine, Qt::LeftButton, {});
    QApplication::sendEvent(editore->viewport(), &altro);
    QVERIFY(!altro.isAccepted());
}

// --- Input methods -----------------------------------------------------------------------------

void TestEditore::metodoDiInput()
{
    // The second paragraph starts at 11, so 16 is right after "perch".
    auto editore = nuovoEditore(QStringLiteral("prima riga\nperch fine"));
    editore->impostaCursore(16);
    QSignalSpy spia(editore.get(), &Editore::cambiato);

    // A dead key shows its accent under composition, which is not yet the text.
    QInputMethodEvent componi(QStringLiteral("\u00B4"), {});
    // A composition event with a preedit string and no commit.
    QApplication::sendEvent(editore.get(), &componi);
    QCOMPARE(editore->testo(), QStringLiteral("prima riga\nperch fine"));
    QCOMPARE(spia.count(), 0);

    QInputMethodEvent scrivi;
    // The commit is inserted at 16 and leaves the cursor after it, at 17, sending one change
    // signal.
    scrivi.setCommitString(QStringLiteral("\u00E9"));
    QApplication::sendEvent(editore.get(), &scrivi);
    QCOMPARE(editore->testo(), QStringLiteral("prima riga\nperch\u00E9 fine"));
    QCOMPARE(editore->cursore(), 17);
    QCOMPARE(spia.count(), 1);

    // What the input method is told: the paragraph, and the cursor within it.
    QCOMPARE(editore->inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("perch\u00E9 fine"));
    // 6 is the cursor counted from the start of its paragraph: 17 - 11.
    QCOMPARE(editore->inputMethodQuery(Qt::ImCursorPosition).toInt(), 6);
    QVERIFY(editore->inputMethodQuery(Qt::ImEnabled).toBool());
    const QRect cursore = editore->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QVERIFY(editore->rect().contains(cursore.center()));

    // A commit that replaces text before the cursor, as compose sequences may send.
    QInputMethodEvent sostituisci;
    // Replaces one unit starting one before the cursor, so the é just committed becomes è.
    sostituisci.setCommitString(QStringLiteral("\u00E8"), -1, 1);
    QApplication::sendEvent(editore.get(), &sostituisci);
    QCOMPARE(editore->testo(), QStringLiteral("prima riga\nperch\u00E8 fine"));

    // A click while a syllable is being composed commits it where it was, then moves.
    QInputMethodEvent sillaba(QStringLiteral("ka"), {});
    QApplication::sendEvent(editore.get(), &sillaba);
    QTest::mouseClick(editore->viewport(), Qt::LeftButton, {}, editore->rettangoloCarattere(0).center());
    // "ka" is committed after the è at 17, then the click moves the cursor to 0.
    QCOMPARE(editore->testo(), QStringLiteral("prima riga\nperch\u00E8ka fine"));
    QCOMPARE(editore->cursore(), 0);
}

namespace {

// Where the caret is drawn: the column that changes when the editor loses its focus.
int colonnaDelCursore(Editore &editore)
{
    // The caret is drawn in the image taken with focus and not in the one taken without it; every
    // other pixel is the same in both.
    editore.setFocus();
    const QImage acceso = editore.viewport()->grab().toImage();
    editore.clearFocus();
    const QImage spento = editore.viewport()->grab().toImage();
    // -1 stays when no column differs, -2 is returned when two do, otherwise the x of the one that
    // does.
    int colonna = -1;
    for (int x = 0; x < acceso.width(); ++x) {
        for (int y = 0; y < acceso.height(); ++y) {
            if (acceso.pixel(x, y) != spento.pixel(x, y)) {
                if (colonna >= 0)
                    return -2; // more than one column: not a caret alone
                colonna = x;
                // Once a column has differed, the rest of it need not be looked at.
                break;
            }
        }
    }
    return colonna;
}

} // namespace

void TestEditore::cursoreNellaComposizione_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("posizione");
    QTest::addColumn<QString>("composto");
    // "perch" ends at 16 in the second paragraph; "ka" is composed there.
    QTest::newRow("riga semplice") << QStringLiteral("prima riga\nperch fine") << 16 << QStringLiteral("ka");
    // 4 is the end of the first Arabic word, before the space.
    QTest::newRow("riga araba") << QStringLiteral("\u0633\u0644\u0627\u0645 \u0639\u0644\u064a\u0643\u0645") << 4
                                << QStringLiteral("\u0627");
    // Qt measures the place between the two families at another place, on the next line.
    QTest::newRow("tra due famiglie in un paragrafo ebraico")
        << QStringLiteral("ben-fatto ben-fatto ben-fatto\n\u05e9\u05dc\u05d5\u05dd ben\U0001F468\u200D\U0001F469\u200D"
                          "\U0001F467-fatto.\u0633\u0644\u0627\u0645")
        << 38 << QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
}

// The caret stands after the text under composition where it will stand once that text
// is committed.
void TestEditore::cursoreNellaComposizione()
{
    QFETCH(QString, testo);
    QFETCH(int, posizione);
    QFETCH(QString, composto);
    auto editore = nuovoEditore(testo);
    // The window is made active, so that giving it focus draws the caret for colonnaDelCursore.
    QApplication::setActiveWindow(editore.get());
    QVERIFY(QTest::qWaitForWindowActive(editore.get()));
    editore->impostaCursore(posizione);
    QInputMethodEvent componi(composto, {});
    QApplication::sendEvent(editore.get(), &componi);
    // The caret's column while the text is composed, compared below with its column once the same
    // text is committed.
    const int durante = colonnaDelCursore(*editore);

    QInputMethodEvent scrivi;
    scrivi.setCommitString(composto);
    QApplication::sendEvent(editore.get(), &scrivi);
    // The cursor moves by the committed text's length in UTF-16 units: the family is eight of
    // them, three characters of two units each and two ZWJ.
    QCOMPARE(editore->cursore(), posizione + composto.size());
    const int dopo = colonnaDelCursore(*editore);
    QVERIFY2(dopo >= 0, "one column of caret once committed");
    QCOMPARE(durante, dopo);
}

// --- Accessibility -----------------------------------------------------------------------------

void TestEditore::testoAccessibile()
{
    // At 120 px the first paragraph wraps, so a line as shown is shorter than its paragraph.
    auto editore = nuovoEditore(QStringLiteral("alfa beta gamma delta\nsecondo paragrafo"), 120);
    QAccessibleInterface *accessibile = QAccessible::queryAccessibleInterface(editore.get());
    QVERIFY(accessibile);
    QCOMPARE(accessibile->role(), QAccessible::EditableText);
    QVERIFY(accessibile->state().editable && accessibile->state().multiLine);
    QAccessibleTextInterface *testo = accessibile->textInterface();
    QAccessibleEditableTextInterface *modificabile = accessibile->editableTextInterface();
    QVERIFY(testo && modificabile);

    // 21 units for "alfa beta gamma delta", one for the '\n' and 17 for "secondo paragrafo": 39.
    QCOMPARE(testo->characterCount(), 39);
    QCOMPARE(testo->text(5, 9), QStringLiteral("beta"));
    QCOMPARE(accessibile->text(QAccessible::Value), editore->testo());

    int inizio = 0;
    int fine = 0;
    QCOMPARE(testo->textAtOffset(6, QAccessible::WordBoundary, &inizio, &fine), QStringLiteral("beta"));
    // 25 lies in the second paragraph, which starts at 22.
    QCOMPARE(testo->textAtOffset(25, QAccessible::ParagraphBoundary, &inizio, &fine), QStringLiteral("secondo paragrafo"));
    QCOMPARE(testo->textAtOffset(0, QAccessible::CharBoundary, &inizio, &fine), QStringLiteral("a"));
    // A line is a line as shown, wrapped.
    const int riga = editore->rigaDi(6);
    // The line holding 6 runs from its start to the next line's start, as the editor wrapped it.
    QCOMPARE(testo->textAtOffset(6, QAccessible::LineBoundary, &inizio, &fine),
             editore->testo(editore->inizioRiga(riga), editore->inizioRiga(riga + 1)));
    QCOMPARE(inizio, editore->inizioRiga(riga));
    QCOMPARE(testo->textAfterOffset(6, QAccessible::LineBoundary, &inizio, &fine),
             editore->testo(editore->inizioRiga(riga + 1), editore->inizioRiga(riga + 2)));

    // Selection 0 is set to 5..9, "beta"; setting the cursor position below leaves no selection.
    testo->setSelection(0, 5, 9);
    QCOMPARE(editore->testoSelezionato(), QStringLiteral("beta"));
    QCOMPARE(testo->selectionCount(), 1);
    testo->selection(0, &inizio, &fine);
    QCOMPARE(std::pair(inizio, fine), std::pair(5, 9));
    testo->setCursorPosition(3);
    QCOMPARE(testo->cursorPosition(), 3);
    QCOMPARE(testo->selectionCount(), 0);
    // offsetAtPoint takes a point on the screen, so the middle of position 7 is mapped from the
    // viewport to global coordinates.
    QCOMPARE(testo->offsetAtPoint(editore->viewport()->mapToGlobal(editore->rettangoloCarattere(7).center())), 7);

    QSignalSpy spia(editore.get(), &Editore::cambiato);
    // Three edits, each with a signal: "beta" becomes "BETA", ">" goes in at 0, then units 1 to 6,
    // "alfa ", are removed.
    modificabile->replaceText(5, 9, QStringLiteral("BETA"));
    modificabile->insertText(0, QStringLiteral(">"));
    modificabile->deleteText(1, 6);
    QCOMPARE(editore->testo(), QStringLiteral(">BETA gamma delta\nsecondo paragrafo"));
    QCOMPARE(spia.count(), 3);
}

namespace {
// Filled by ricevi: each text event with its place and its text, or a caret move with its position
// and an empty string.
std::vector<std::tuple<QAccessible::Event, int, QString>> eventiRicevuti;
// installUpdateHandler takes a plain function, so what it receives goes to the global list above;
// events of other kinds are dropped.
void ricevi(QAccessibleEvent *evento)
{
    switch (evento->type()) {
    case QAccessible::TextInserted: {
        auto *e = static_cast<QAccessibleTextInsertEvent *>(evento);
        eventiRicevuti.emplace_back(evento->type(), e->changePosition(), e->textInserted());
        break;
    }
    case QAccessible::TextRemoved: {
        auto *e = static_cast<QAccessibleTextRemoveEvent *>(evento);
        eventiRicevuti.emplace_back(evento->type(), e->changePosition(), e->textRemoved());
        break;
    }
    case QAccessible::TextCaretMoved:
        eventiRicevuti.emplace_back(evento->type(), static_cast<QAccessibleTextCursorEvent *>(evento)->cursorPosition(),
                                    QString());
        break;
    default:
        break;
    }
}
} // namespace

void TestEditore::eventiAccessibili()
{
    auto editore = nuovoEditore(QStringLiteral("abc"));
    editore->impostaCursore(1);
    // installUpdateHandler returns the handler it replaces, put back once the keys have been sent
    // or the test is skipped.
    const QAccessible::UpdateHandler prima = QAccessible::installUpdateHandler(ricevi);
    QAccessible::setActive(true);
    eventiRicevuti.clear();
    if (!QAccessible::isActive()) {
        QAccessible::installUpdateHandler(prima);
        QSKIP("this platform has no accessibility to switch on, so Qt drops every event before it is sent");
    }
    // x at 1 gives its insertion and a caret move to 2; Backspace gives its removal and a move
    // back to 1; Right a move to 2.
    QTest::keyClick(editore.get(), Qt::Key_X);
    QTest::keyClick(editore.get(), Qt::Key_Backspace);
    QTest::keyClick(editore.get(), Qt::Key_Right);
    QAccessible::installUpdateHandler(prima);
    QAccessible::setActive(false);
    using E = std::tuple<QAccessible::Event, int, QString>;
    const std::vector<E> attesi{
        E{QAccessible::TextInserted, 1, QStringLiteral("x")}, E{QAccessible::TextCaretMoved, 2, QString()},
        E{QAccessible::TextRemoved, 1, QStringLiteral("x")},  E{QAccessible::TextCaretMoved, 1, QString()},
        E{QAccessible::TextCaretMoved, 2, QString()},
    };
    QCOMPARE(eventiRicevuti, attesi);
}

// --- Menu, focus, look -------------------------------------------------------------------------

void TestEditore::menuContestuale()
{
    QGuiApplication::clipboard()->clear();
    auto editore = nuovoEditore(QStringLiteral("alfa beta"));
    // The entries' labels, cut at the tab before their shortcut, marked " (no)" when disabled;
    // separators are left out.
    const auto voci = [&] {
        std::unique_ptr<QMenu> menu(editore->creaMenuContestuale());
        QStringList risultato;
        for (QAction *azione : menu->actions())
            if (!azione->isSeparator())
                risultato << azione->text().section(u'\t', 0, 0) + (azione->isEnabled() ? QString() : QStringLiteral(" (no)"));
        return risultato;
    };
    // With an empty clipboard, no selection and no history, only Seleziona tutto can be used.
    QCOMPARE(voci(), QStringList({"&Annulla (no)", "&Ripeti (no)", "&Taglia (no)", "&Copia (no)", "&Incolla (no)",
                                  "&Elimina (no)", "&Seleziona tutto"}));

    std::unique_ptr<QMenu> menu(editore->creaMenuContestuale());
    // The last entry is Seleziona tutto.
    menu->actions().last()->trigger();
    QCOMPARE(editore->testoSelezionato(), editore->testo());
    menu.reset(editore->creaMenuContestuale());
    // actions() counts separators too, so Copia is at 4 and Elimina at 6; a new menu is made after
    // selecting, so its entries reflect the selection.
    menu->actions()[4]->trigger(); // Copia
    menu->actions()[6]->trigger(); // Elimina
    QCOMPARE(editore->testo(), QString());
    // After removing the whole text: it can be undone, the clipboard has text to paste, and there
    // is nothing left to select.
    QCOMPARE(voci(), QStringList({"&Annulla", "&Ripeti (no)", "&Taglia (no)", "&Copia (no)", "&Incolla", "&Elimina (no)",
                                  "&Seleziona tutto (no)"}));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("alfa beta"));
}

void TestEditore::tabCambiaFuoco()
{
    QWidget finestra;
    // Both editors are children of finestra and go with it.
    auto *primo = new Editore(&finestra);
    auto *secondo = new Editore(&finestra);
    secondo->move(0, 100);
    finestra.show();
    QVERIFY(QTest::qWaitForWindowActive(&finestra));
    primo->setFocus();
    // By default Tab moves the focus to the next editor and types nothing.
    QTest::keyClick(primo, Qt::Key_Tab);
    QVERIFY(secondo->hasFocus());
    QCOMPARE(primo->testo(), QString());

    // Once Tab is told not to change focus, it stays in the editor and types a tab character.
    secondo->impostaTabCambiaFuoco(false);
    QTest::keyClick(secondo, Qt::Key_Tab);
    QVERIFY(secondo->hasFocus());
    QCOMPARE(secondo->testo(), QStringLiteral("\t"));
}

void TestEditore::aspetto()
{
    // Wide letters at 20 pt in 200 px: many lines, each with few characters.
    auto editore = nuovoEditore(QStringLiteral("MW").repeated(200), 200, 20);
    QCOMPARE(editore->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(editore->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    const QColor blu(0, 0, 128);
    QPalette tavolozza = editore->palette();
    tavolozza.setColor(QPalette::Text, blu);
    editore->setPalette(tavolozza);
    const QImage immagine = editore->viewport()->grab().toImage();
    int blu100 = 0;
    // Only pixels of exactly that blue are counted, so smoothed edges of the glyphs count for
    // nothing; more than 100 are asked for.
    for (int y = 0; y < immagine.height(); ++y)
        for (int x = 0; x < immagine.width(); ++x)
            blu100 += immagine.pixelColor(x, y) == blu;
    QVERIFY2(blu100 > 100, "the text is drawn in the palette's text colour");

    // A bigger font: fewer characters a line, taller lines.
    const int righe = editore->righe();
    editore->setFont(fontPannello(40));
    // The index at 40 pt is still the one Qt's line breaker gives at the same width.
    QVERIFY(editore->righe() > righe);
    QCOMPARE(indiceMostrato(*editore), avvolgiConQt(editore->testo(), editore->font(), larghezzaUtile(*editore)));
}

void TestEditore::cursoreVisibile_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("ancora");
    QTest::addColumn<int>("cursore");
    QTest::newRow("con una selezione") << QStringLiteral("abc def") << 0 << 3;
    // 200 spaces after "ab" put the cursor at 202 far past the right edge, so its caret is looked
    // for at the viewport's last column.
    QTest::newRow("dopo spazi oltre il bordo") << QStringLiteral("ab") + QString(200, u' ') << 202 << 202;
}

// The caret is drawn at the cursor, within the viewport, whatever else is shown.
void TestEditore::cursoreVisibile()
{
    QFETCH(QString, testo);
    QFETCH(int, ancora);
    QFETCH(int, cursore);
    auto editore = nuovoEditore(testo);
    QApplication::setActiveWindow(editore.get());
    QVERIFY(QTest::qWaitForWindowActive(editore.get()));
    // The anchor first, then the cursor.
    editore->seleziona(ancora, cursore);
    const QColor testoColore = editore->palette().color(QPalette::Text);
    const QRect r = editore->rettangoloCarattere(cursore);
    // The caret's column is the left of the cursor's box, or the last column of the viewport when
    // the box lies beyond it.
    const int x = std::min(r.left(), editore->viewport()->width() - 1);
    const QImage immagine = editore->viewport()->grab().toImage();
    int tratti = 0;
    // Counts pixels of the text colour in that column, from the top of the box to just above its
    // bottom; two may be missing.
    for (int y = r.top(); y < r.bottom(); ++y)
        tratti += immagine.pixelColor(x, y) == testoColore;
    QVERIFY2(tratti >= r.height() - 2, qPrintable(QStringLiteral("%1 px of caret at x %2").arg(tratti).arg(x)));
}

void TestEditore::evidenzaEPosizione()
{
    auto editore = nuovoEditore(morse.repeated(40), 200);
    // The highlight is near the end of the text, far below the first view.
    const qsizetype inizio = editore->lunghezza() - 20;
    editore->evidenzia(inizio, inizio + 4);
    editore->mostraPosizione(inizio);
    const int riga = editore->rigaDi(inizio);
    QVERIFY(riga >= editore->primaRigaVisibile() && riga < editore->primaRigaVisibile() + editore->righeVisibili());
    QVERIFY(editore->primaRigaVisibile() > 0);

    // The highlight moves with the text typed before it.
    editore->impostaCursore(0);
    QTest::keyClicks(editore.get(), QStringLiteral("ab"));
    // The two letters typed at 0 move the highlight on by 2 at both ends.
    QCOMPARE(editore->inizioEvidenza(), inizio + 2);
    QCOMPARE(editore->fineEvidenza(), inizio + 6);
    editore->togliEvidenza();
    // With the highlight taken away its start and end are the same.
    QCOMPARE(editore->inizioEvidenza(), editore->fineEvidenza());
}

// A book's Morse on one line, as a translation writes it: set, typed into at the end,
// in the middle and at the start, and read back whole.
void TestEditore::testoGrande()
{
    QString grande = morse;
    // Doubling reaches 37 million units in few appends; the truncation then makes the size exact.
    while (grande.size() < 37 * 1000 * 1000)
        grande += grande;
    grande.truncate(37 * 1000 * 1000);
    auto editore = nuovoEditore(grande, 600);
    QCOMPARE(editore->lunghezza(), grande.size());
    editore->viewport()->repaint();

    // At the end, in the middle and at the start: the same '/' goes into the copy, and a window of
    // seven units around the place is compared.
    for (qsizetype posizione : {grande.size(), grande.size() / 2, qsizetype(0)}) {
        editore->impostaCursore(posizione);
        QTest::keyClick(editore.get(), Qt::Key_Slash);
        grande.insert(posizione, u'/');
        editore->viewport()->repaint();
        QCOMPARE(editore->testo(posizione - 3, posizione + 4), grande.mid(posizione - 3, 7));
    }
    QCOMPARE(editore->testo(), grande);
    // After the three insertions, the whole text and its index agree.
    QCOMPARE(indiceMostrato(*editore), editore->avvolgiDaCapo());

    // A copy of it all is the text as it was when copied, whatever is typed afterwards.
    QTest::keyClick(editore.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editore.get(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(editore.get(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editore.get(), QStringLiteral("/-"));
    QCOMPARE(editore->lunghezza(), grande.size() + 2);
    // QVERIFY rather than QCOMPARE: on a mismatch QCOMPARE would print both strings.
    QVERIFY(QGuiApplication::clipboard()->text() == grande);
}

// Paragraphs that need a text layout are laid out as they come into view. Side by side
// with an editor that lays out every paragraph at once, the same keys and clicks must
// show the same lines and leave the cursor in the same place, while the lines out of
// sight stay unlaid; the kept index is always the one wrapped afresh by the same rule.
void TestEditore::disposizionePigra_data()
{
    QTest::addColumn<QString>("testo");
    const QString arabo = QStringLiteral("\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645 ");
    const QString emoji = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467 \U0001F1EE\U0001F1F9 ");
    const QString latino = QStringLiteral("uno due tre quattro ");
    QStringList araba;
    QStringList emojiUniti;
    QStringList misti;
    QStringList sillabe;
    for (int i = 0; i < 150; ++i) {
        // A layout breaks at a soft hyphen, the advances only at the edge: here the lines
        // estimated before the layout are not the laid-out ones.
        sillabe << QStringLiteral("pre\u00ADci\u00ADpi\u00ADte\u00ADvo\u00ADlis\u00ADsi\u00ADme\u00ADvol\u00ADmen\u00ADte").repeated(1 + i % 6);
        araba << arabo.repeated(1 + i % 7);
        // Each family is one glyph but three emoji wide by their advances: the estimate
        // gives these paragraphs more lines than they have.
        emojiUniti << emoji.repeated(1 + i % 9);
        // The paragraphs take turns, by i % 3, at Latin words, Arabic words and letters with a
        // combining mark.
        misti << (i % 3 == 0 ? latino.repeated(1 + i % 5) : i % 3 == 1 ? arabo.repeated(1 + i % 4) : QStringLiteral("e\u0301 ").repeated(1 + i % 11));
    }
    QTest::newRow("arabo") << araba.join(u'\n');
    QTest::newRow("emoji uniti") << emojiUniti.join(u'\n');
    QTest::newRow("scritture mescolate") << misti.join(u'\n');
    QTest::newRow("trattini morbidi") << sillabe.join(u'\n');
}

void TestEditore::disposizionePigra()
{
    QFETCH(QString, testo);
    auto pigro = nuovoEditore(testo);
    // An editor laying out every paragraph at once, given the lazy one's font and size before its
    // text.
    auto subito = std::make_unique<Editore>();
    subito->impostaDisposizionePigra(false);
    subito->setFont(pigro->font());
    subito->resize(pigro->size());
    subito->impostaTesto(testo);
    subito->show();
    // Events are processed and both viewports drawn, so that the lazy editor lays out what is now
    // in view.
    const auto disegna = [&] {
        QCoreApplication::processEvents();
        pigro->viewport()->repaint();
        subito->viewport()->repaint();
    };
    // The starts of the lines in view, stopping at the last line of the text.
    const auto inVista = [](const Editore &e) {
        std::vector<qsizetype> inizi;
        for (int riga = e.primaRigaVisibile(); riga < std::min(e.righe(), e.primaRigaVisibile() + e.righeVisibili()); ++riga)
            inizi.push_back(e.inizioRiga(riga));
        return inizi;
    };
    disegna();
    // The start of the last paragraph: out of sight at first, so laid out only by the editor that
    // lays out everything.
    const qsizetype ultimo = testo.lastIndexOf(u'\n') + 1;
    QVERIFY(!pigro->modello().disposto(ultimo));
    QVERIFY(subito->modello().disposto(ultimo));

    const struct {
        const char *nome;
        std::function<void(Editore &)> fai;
    } passi[] = {
        {"Pag giu'", [](Editore &e) { QTest::keyClick(&e, Qt::Key_PageDown); }},
        {"Pag giu' ancora", [](Editore &e) { QTest::keyClick(&e, Qt::Key_PageDown); }},
        {"giu' 5 volte", [](Editore &e) { for (int i = 0; i < 5; ++i) QTest::keyClick(&e, Qt::Key_Down); }},
        {"Ctrl+Fine", [](Editore &e) { QTest::keyClick(&e, Qt::Key_End, Qt::ControlModifier); }},
        {"Pag su' 2 volte", [](Editore &e) { for (int i = 0; i < 2; ++i) QTest::keyClick(&e, Qt::Key_PageUp); }},
        {"su' 3 volte", [](Editore &e) { for (int i = 0; i < 3; ++i) QTest::keyClick(&e, Qt::Key_Up); }},
        {"clic in mezzo", [](Editore &e) { QTest::mouseClick(e.viewport(), Qt::LeftButton, {}, QPoint(120, 60)); }},
        {"Fine", [](Editore &e) { QTest::keyClick(&e, Qt::Key_End); }},
        {"Invio e una lettera", [](Editore &e) {
             QTest::keyClick(&e, Qt::Key_Return);
             QTest::keyClick(&e, Qt::Key_X);
         }},
        {"cursore a meta' del testo", [](Editore &e) { e.impostaCursore(e.lunghezza() / 2); }},
        {"Maiusc+Pag giu'", [](Editore &e) { QTest::keyClick(&e, Qt::Key_PageDown, Qt::ShiftModifier); }},
        {"Ctrl+Inizio", [](Editore &e) { QTest::keyClick(&e, Qt::Key_Home, Qt::ControlModifier); }},
        {"cursore a tre quarti del testo", [](Editore &e) { e.impostaCursore(e.lunghezza() * 3 / 4); }},
        {"larghezza nuova", [](Editore &e) { e.resize(e.width() - 70, e.height()); }},
        {"Pag giu' dopo la larghezza", [](Editore &e) { QTest::keyClick(&e, Qt::Key_PageDown); }},
    };
    // Each step is done on both editors, both are drawn, and then text, cursor, anchor, the lines
    // in view and the kept index are compared; the message names the step.
    for (const auto &passo : passi) {
        passo.fai(*pigro);
        passo.fai(*subito);
        disegna();
        const QByteArray dove = QByteArray("dopo ") + passo.nome;
        QVERIFY2(pigro->testo() == subito->testo(), dove.constData());
        QVERIFY2(pigro->cursore() == subito->cursore(),
                 (dove + ": cursore " + QByteArray::number(pigro->cursore()) + " invece di " + QByteArray::number(subito->cursore())).constData());
        QVERIFY2(pigro->ancora() == subito->ancora(), dove.constData());
        QVERIFY2(inVista(*pigro) == inVista(*subito), (dove + ": righe in vista diverse").constData());
        QVERIFY2(indiceMostrato(*pigro) == pigro->avvolgiDaCapo(), (dove + ": indice tenuto diverso da quello rifatto").constData());
        // Every paragraph holding a line in view that needs a layout must have one by now.
        for (qsizetype inizio : inVista(*pigro)) {
            const ModelloTesto::Paragrafo par = pigro->modello().paragrafo(inizio);
            QVERIFY2(!par.disposto || pigro->modello().disposto(par.inizio), (dove + ": riga in vista non disposta").constData());
        }
    }
}

// Creates the application object the widgets need and runs the test slots.
QTEST_MAIN(TestEditore)
#include "tst_editore.moc"
