// The editor side by side with the desktop's own plain text field, QPlainTextEdit, as the
// oracle: both get the same keys, typed text, pastes, input-method text, clicks, widths
// and fonts, and after every step they must hold the same text, cursor and selection,
// and the editor's kept wrap index must equal one built from scratch. Named scripts show
// one fault each; a seeded random run aims at the edges (offset 0, empty text, line
// starts and ends, clusters, line breaks of every kind, width and font changes). A
// failure prints its seed and the shortest list of actions that still fails.
//
// What is meant to differ, listed here once:
// - Tab moves the focus on to the next control; no action types one.
// - CR LF is what the panes write outside; inside, both hold '\n', which is compared.
// - The panes' navy text and their capacity belong to the pane, not to this editor.
// - A zero character is dropped on the way in (a file read back would end at it); no
//   action carries one to the oracle.
// - CR, CR LF, U+2028 and U+2029 all become '\n', as a file's line breaks do, where the
//   oracle keeps U+2028 as a break inside its paragraph: it is handed what arrives with
//   its breaks already made '\n'.
// - Up, Down and the Page keys aim at the x where the cursor is now, kept across a run
//   of them (and keys that change nothing) and dropped at a new width or font; the
//   oracle keeps an x of its own through typing and changes of layout, which setting its
//   cursor again does not always refresh: at the start of such a run it is set again.
// - A Page key turns the view by the lines wholly in view under the editor's fixed top
//   margin, where the oracle has a margin above its first line only and counts one below
//   its last, so that its page may be a line longer or shorter: the oracle's cursor is
//   taken as many single steps up or down as the editor's page takes, and where it
//   lands, and what it selects, are compared.
// - Enter in an empty field: the oracle keeps the format it gives the empty line as an
//   undo step of its own, before the line break, so that one Ctrl+Z (or redo) of its
//   changes no text; a plain text has no formats, and the editor makes Enter one step.
//   Where the oracle's undo or redo changed no text and the editor's did, the oracle
//   takes its next step too, and the texts are compared.
// - Undo and redo put back the selection there was before the step, where the oracle
//   leaves a bare cursor at the edit: after either, the oracle is given the editor's
//   cursor and selection, and only the text is compared.
// - Qt's text line measures a few places at another one, and moves the position it was
//   given to say so: between two emoji joined by ZWJ, in a left-to-right run of a
//   right-to-left paragraph with Arabic after it, it answers with the x of a place beyond
//   the next one, even on another line, and the oracle's Up, Down and Page keys aim there. The
//   editor aims where the cluster before such a place ends; the oracle, given that x at
//   the start of the run, is compared as ever.

#include "AzioniCasuali.h"
#include "CoppiaOracolo.h"
#include "ProvaEditore.h"
#include "editore/Editore.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QRandomGenerator>
#include <QStyleHints>
#include <QTest>

using namespace puntilinea;
using namespace puntilinea::oracolo;

Q_DECLARE_METATYPE(puntilinea::oracolo::Copione)

class TestEditoreOracolo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(intervalloDoppio); }
    void copioni_data();
    void copioni();
    void acaso();
    void attributiAccessibili_data();
    void attributiAccessibili();
};

void TestEditoreOracolo::copioni_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("larghezza");
    QTest::addColumn<Copione>("copione");
    const QString frase = QStringLiteral("uno due tre quattro cinque sei sette otto nove dieci undici dodici");

    // Ordinary editing.
    QTest::newRow("scrivere e cancellare")
        << frase << 300
        << Copione{tasto(Qt::Key_End, Qt::ControlModifier), scrivi(QStringLiteral(" tredici")), tasto(Qt::Key_Backspace),
                   tasto(Qt::Key_Home), tasto(Qt::Key_Delete), tasto(Qt::Key_Right, Qt::ControlModifier),
                   tasto(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier), tasto(Qt::Key_Backspace),
                   tasto(Qt::Key_Left, Qt::ControlModifier), tasto(Qt::Key_End, Qt::ShiftModifier)};
    QTest::newRow("righe e pagine")
        << frase + u'\n' + frase + u'\n' + frase << 200
        << Copione{tasto(Qt::Key_Down), tasto(Qt::Key_Down), tasto(Qt::Key_End), tasto(Qt::Key_Up),
                   tasto(Qt::Key_Down, Qt::ShiftModifier), tasto(Qt::Key_Down), tasto(Qt::Key_Up, Qt::ShiftModifier),
                   tasto(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier), tasto(Qt::Key_Home, Qt::ControlModifier)};
    QTest::newRow("appunti, annulla e ripeti")
        << frase << 300
        << Copione{tasto(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier), tasto(Qt::Key_X, Qt::ControlModifier),
                   tasto(Qt::Key_End), tasto(Qt::Key_V, Qt::ControlModifier), tasto(Qt::Key_A, Qt::ControlModifier),
                   tasto(Qt::Key_C, Qt::ControlModifier), tasto(Qt::Key_End, Qt::ControlModifier),
                   tasto(Qt::Key_V, Qt::ControlModifier), tasto(Qt::Key_Z, Qt::ControlModifier),
                   tasto(Qt::Key_Z, Qt::ControlModifier), tasto(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier)};

    // Each of these lost the text or the program.
    QTest::newRow("Invio all'inizio") << frase << 300 << Copione{tasto(Qt::Key_Return)};
    QTest::newRow("tagliare la prima riga e rimetterla")
        << frase + u'\n' + frase << 300
        << Copione{tasto(Qt::Key_Down, Qt::ShiftModifier), tasto(Qt::Key_X, Qt::ControlModifier),
                   tasto(Qt::Key_V, Qt::ControlModifier)};
    QTest::newRow("Maiusc+Giu, Canc, annulla")
        << frase << 120
        << Copione{tasto(Qt::Key_Down, Qt::ShiftModifier), tasto(Qt::Key_Delete), tasto(Qt::Key_Z, Qt::ControlModifier)};
    QTest::newRow("spazio prima di una parola piu' larga del riquadro")
        << QStringLiteral("precipitevolissimevolmente ecco") << 120 << Copione{scrivi(QStringLiteral(" "))};
    QTest::newRow("scrivere all'inizio di un riquadro stretto")
        << QStringLiteral("abc def") << 40 << Copione{scrivi(QStringLiteral("x")), scrivi(QStringLiteral("y"))};
    QTest::newRow("solo un a capo") << QStringLiteral("\n") << 300 << Copione{scrivi(QStringLiteral("."))};

    // Line breaks of every kind take one form.
    QTest::newRow("incollare a capo di ogni tipo")
        << QString() << 300 << Copione{incolla(QStringLiteral("uno\r\ndue\rtre\u2028quattro\u2029cinque")), tasto(Qt::Key_Up)};
    QTest::newRow("metodo di input con a capo") << QString() << 300 << Copione{metodo(QStringLiteral("a\r\nb"))};

    // Characters the desktop's fields type.
    QTest::newRow("caratteri oltre U+FFFF")
        << QString() << 300 << Copione{scrivi(QStringLiteral("\U0001F600")), scrivi(QStringLiteral("\U0001D400"))};
    QTest::newRow("caratteri di formato e d'uso privato")
        << QString() << 300
        << Copione{scrivi(QStringLiteral("\u200C")), scrivi(QStringLiteral("\u200D")), scrivi(QStringLiteral("\u200E")),
                   scrivi(QStringLiteral("\u00AD")), scrivi(QStringLiteral("\uE000"))};

    // A change of width wraps again.
    QTest::newRow("larghezza che cresce e cala")
        << frase << 120
        << Copione{larghezza(400), tasto(Qt::Key_Down), tasto(Qt::Key_End), larghezza(90), tasto(Qt::Key_Up)};

    // End of a line wrapped inside a long word.
    QTest::newRow("Fine dentro una parola lunga")
        << QStringLiteral("precipitevolissimevolmentearcisuperlativo") << 120
        << Copione{tasto(Qt::Key_End), tasto(Qt::Key_Home), tasto(Qt::Key_End, Qt::ShiftModifier)};
    // Clusters move and go whole.
    const QString grappoli = QStringLiteral("e\u0301\U0001F1EE\U0001F1F9\U0001F468\u200D\U0001F469\u200D\U0001F467\u0915\u094D\u0937\u093F");
    QTest::newRow("Destra sui grappoli")
        << grappoli << 300
        << Copione{tasto(Qt::Key_Right), tasto(Qt::Key_Right), tasto(Qt::Key_Right), tasto(Qt::Key_Right),
                   tasto(Qt::Key_Left, Qt::ShiftModifier)};
    QTest::newRow("Canc sui grappoli")
        << grappoli << 300 << Copione{tasto(Qt::Key_Delete), tasto(Qt::Key_Delete), tasto(Qt::Key_Delete), tasto(Qt::Key_Delete)};

    // Right to left: laid out, moved through, clicked and selected as the oracle does.
    const QString arabo = QStringLiteral("سلام عليكم");
    const QString ebraico = QStringLiteral("שלום עולם");
    QTest::newRow("Destra e Sinistra in arabo")
        << arabo << 300
        << Copione{tasto(Qt::Key_Right), tasto(Qt::Key_Right), tasto(Qt::Key_Right), tasto(Qt::Key_Left),
                   tasto(Qt::Key_Right, Qt::ShiftModifier), tasto(Qt::Key_Right, Qt::ShiftModifier),
                   tasto(Qt::Key_Right, Qt::ControlModifier), tasto(Qt::Key_Left, Qt::ControlModifier)};
    QTest::newRow("clic dentro una riga araba")
        << arabo << 300 << Copione{clic(1), clic(2, true), clic(6), clic(7, true), clic(9, true), clic(0)};
    QTest::newRow("clic dentro una riga ebraica")
        << ebraico << 300 << Copione{clic(1), clic(3, true), clic(5), clic(8, true)};
    QTest::newRow("clic tra latino e arabo")
        << QStringLiteral("abc ") + arabo + QStringLiteral(" def") << 300
        << Copione{clic(2, true), clic(5), clic(7, true), clic(10), clic(12, true), clic(15, true)};
    QTest::newRow("Inizio e Fine in arabo avvolto")
        << (arabo + u' ').repeated(6) << 160
        << Copione{tasto(Qt::Key_End), tasto(Qt::Key_Home), tasto(Qt::Key_Down), tasto(Qt::Key_End),
                   tasto(Qt::Key_Home, Qt::ShiftModifier), tasto(Qt::Key_Up)};
    QTest::newRow("Su e Giu tra righe arabe")
        << arabo + u'\n' + ebraico + u'\n' + arabo << 300
        << Copione{posa(3), tasto(Qt::Key_Down), tasto(Qt::Key_Down), tasto(Qt::Key_Up),
                   tasto(Qt::Key_Down, Qt::ShiftModifier)};
    // Where a right-to-left line stands across the pane: clicks at the same points of
    // each field, on an Arabic line, a Hebrew one and a wrapped Arabic paragraph.
    QTest::newRow("clic agli stessi punti su righe arabe ed ebraiche")
        << arabo + u'\n' + ebraico + u'\n' + (arabo + u' ').repeated(4) << 200
        << Copione{punto(10, 0), punto(40, 0), punto(150, 0), punto(190, 0), punto(10, 1), punto(45, 1),
                   punto(150, 1), punto(190, 1), punto(20, 2), punto(180, 2), punto(20, 3), punto(180, 3)};
    QTest::newRow("selezione col mouse in arabo")
        << arabo << 300 << Copione{clic(3, false, 2), clic(6, false, 3)};

    // Mouse: a word by a double click on its last letter, a paragraph by a third click.
    QTest::newRow("doppio clic sull'ultima lettera") << frase << 300 << Copione{clic(2, true, 2)};
    QTest::newRow("triplo clic") << frase + u'\n' + frase << 300 << Copione{clic(5, false, 3)};

    // Keys that delete: a run of Backspace is one step to undo; Ctrl+Backspace at a line
    // start takes only the line break.
    QTest::newRow("Backspace in fila e annulla")
        << frase << 300
        << Copione{tasto(Qt::Key_End), tasto(Qt::Key_Backspace), tasto(Qt::Key_Backspace), tasto(Qt::Key_Backspace),
                   tasto(Qt::Key_Z, Qt::ControlModifier)};
    QTest::newRow("Ctrl+Backspace a inizio riga")
        << QStringLiteral("uno due\ntre") << 300 << Copione{posa(8), tasto(Qt::Key_Backspace, Qt::ControlModifier)};

    QTest::newRow("Backspace su un a capo e annulla")
        << QString() << 300
        << Copione{scrivi(QStringLiteral("ciao")), tasto(Qt::Key_Return), tasto(Qt::Key_Backspace), tasto(Qt::Key_Backspace),
                   tasto(Qt::Key_Z, Qt::ControlModifier)};
    QTest::newRow("Canc poi Backspace e annulla")
        << QStringLiteral(".b  ciaociao") << 189
        << Copione{scrivi(QStringLiteral("ciao")), tasto(Qt::Key_Delete), tasto(Qt::Key_Backspace),
                   tasto(Qt::Key_Z, Qt::ControlModifier)};
    // Spaces opening a line: with a letter after them where they fit, alone where not.
    QTest::newRow("spazi in testa a un riquadro stretto")
        << QStringLiteral("precipitevolissimevolmente") << 61
        << Copione{font(12), scrivi(QStringLiteral("    ")), tasto(Qt::Key_Home, Qt::ShiftModifier), tasto(Qt::Key_End),
                   larghezza(41), font(9), tasto(Qt::Key_Home), tasto(Qt::Key_Down), tasto(Qt::Key_End)};
    QTest::newRow("a capo dopo un trattino che apre una parola")
        << QStringLiteral("precipitevolissimevolmenteb.-.. -.-  ben -fatto.") << 121
        << Copione{font(13), tasto(Qt::Key_End, Qt::ControlModifier), tasto(Qt::Key_Home), tasto(Qt::Key_End, Qt::ShiftModifier)};
    // Undo steps join where the desktop's fields join them: a run of deletions only
    // while what goes lay together where it was typed, in either order; typing after an
    // undo or a redo joins the step now last.
    QTest::newRow("Canc su testo appena scritto e annulla")
        << QStringLiteral("..-.. -.-.") << 224
        << Copione{scrivi(QStringLiteral("z")), posa(0), tasto(Qt::Key_Delete), tasto(Qt::Key_Delete),
                   tasto(Qt::Key_Z, Qt::ControlModifier)};
    QTest::newRow("Canc poi Backspace uniti e annulla")
        << QStringLiteral("ben-fatto") << 383
        << Copione{metodo(QStringLiteral("ciao")), tasto(Qt::Key_Right), tasto(Qt::Key_Delete), tasto(Qt::Key_Backspace),
                   tasto(Qt::Key_Z, Qt::ControlModifier)};
    QTest::newRow("scrivere dopo annulla")
        << QStringLiteral(". \n  e") << 256
        << Copione{scrivi(QStringLiteral("  ")), tasto(Qt::Key_Backspace), scrivi(QStringLiteral("ciao")),
                   tasto(Qt::Key_Z, Qt::ControlModifier), tasto(Qt::Key_Backspace), tasto(Qt::Key_Z, Qt::ControlModifier)};
    QTest::newRow("scrivere dopo ripeti")
        << QStringLiteral("precipitevolissimevolmente") << 135
        << Copione{metodo(QStringLiteral("z")), tasto(Qt::Key_Z, Qt::ControlModifier),
                   tasto(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier), scrivi(QStringLiteral(".")),
                   tasto(Qt::Key_Z, Qt::ControlModifier)};
    // Up and Down aim anew after Shift+Down reached the end, and after a Delete at the
    // end that deleted nothing.
    QTest::newRow("Maiusc+Giu fino alla fine, poi Su")
        << QStringLiteral("b  \n") << 145
        << Copione{posa(3), tasto(Qt::Key_Down, Qt::ShiftModifier), tasto(Qt::Key_Down, Qt::ShiftModifier),
                   tasto(Qt::Key_Up, Qt::ShiftModifier)};
    QTest::newRow("Canc alla fine, poi Su")
        << QStringLiteral("abc def\n") << 300 << Copione{posa(5), tasto(Qt::Key_Down), tasto(Qt::Key_Delete), tasto(Qt::Key_Up)};
    // The end of a line whose last run is right to left stands where that run starts:
    // a click there picks what the desktop's field picks.
    QTest::newRow("clic alla fine di una riga che finisce in ebraico")
        << QStringLiteral("\U0001F600e\u0301\u05e9\u05dc\u05d5\u05dd") << 109 << Copione{font(9), clic(8)};
    // A page goes line by line: a step that lands where a wrapped line of emoji ends
    // stands at the next line's start, and the steps after it go no further.
    QTest::newRow("pagina su tra righe di emoji")
        << QStringLiteral("ciao\U0001F600za.z\u00e9") << 56 << Copione{tasto(Qt::Key_End, Qt::ControlModifier),
                                                                    tasto(Qt::Key_PageUp, Qt::ShiftModifier)};
    // Narrower than its margins, a pane still wraps, a cluster to a line.
    QTest::newRow("Fine in un riquadro piu' stretto dei margini")
        << QStringLiteral("\U0001F600z\U0001F1EE\U0001F1F9\u0633\u0644\u0627\u0645z\n ") << 25
        << Copione{tasto(Qt::Key_End), tasto(Qt::Key_Down), tasto(Qt::Key_End)};
    // A click the random run leaves out (inside a cluster) reaches neither field: Up and
    // Down after it still aim at the x the run started from.
    QTest::newRow("clic lasciato fuori tra Su e Maiusc+Giu")
        << QStringLiteral("e\u0301\U0001F1EE\U0001F1F9\U0001F468\u200D\U0001F469\u200D\U0001F467.b\U0001F1EE\U0001F1F9"
                          "\U0001F1EE\U0001F1F9\U0001F468\u200D\U0001F469\u200D\U0001F467.b\U0001F1EE\U0001F1F9\u05e9\u05dc\u05d5\u05ddben-fatto a")
        << 174 << Copione{font(9), posa(47), tasto(Qt::Key_Up), clic(0, true), tasto(Qt::Key_Down, Qt::ShiftModifier)};
    // A page counts the lines of paragraphs laid out only as they come near the view.
    QTest::newRow("Maiusc+PagGiu dopo un cambio di font")
        << QStringLiteral("ciao.-.. -.-..-.. -.-.\U0001F600b\u0915\u094d\u0937\u093f\u00e9e\u0301\u00e9a") << 164
        << Copione{font(8), posa(61), incolla(QStringLiteral("ciao\u0915\u094d\u0937\u093fba\u2029\U0001F1EE\U0001F1F9")),
                   tasto(Qt::Key_Backspace), tasto(Qt::Key_V, Qt::ControlModifier), clic(0, true, 2),
                   metodo(QStringLiteral("precipitevolissimevolmente")), tasto(Qt::Key_Home, Qt::ControlModifier),
                   scrivi(QStringLiteral("\U0001F1EE\U0001F1F9")), metodo(QStringLiteral("a")), font(13),
                   tasto(Qt::Key_PageDown, Qt::ShiftModifier)};
    // Half of a character beyond U+FFFF left alone, where both fields let the cursor
    // split one, is written left to right: the paragraph it opens runs that way.
    QTest::newRow("Destra dopo mezzo carattere rimasto solo")
        << QStringLiteral("   ") + QChar(0xDE00) + QStringLiteral("\u05e9\u05dc\u05d5\u05dd ben") << 300
        << Copione{posa(3), tasto(Qt::Key_Right), tasto(Qt::Key_Right), tasto(Qt::Key_Left, Qt::ControlModifier)};
    // A long paragraph is judged by the text around the cursor, never cut inside a
    // character beyond U+FFFF.
    QTest::newRow("Destra in un paragrafo lungo aperto da un'emoji")
        << QStringLiteral("\U0001F600\u05e9\u05dc\u05d5\u05dd") + QString(1100, u'.') << 300
        << Copione{posa(1025), tasto(Qt::Key_Right), tasto(Qt::Key_Left)};
    QTest::newRow("Invio dopo aver tagliato tutto, annulla due volte")
        << QStringLiteral("ben-fatto \u05e9\u05dc\u05d5\u05dd\nciao") << 300
        << Copione{tasto(Qt::Key_A, Qt::ControlModifier), tasto(Qt::Key_X, Qt::ControlModifier), tasto(Qt::Key_Return),
                   tasto(Qt::Key_Z, Qt::ControlModifier), tasto(Qt::Key_Z, Qt::ControlModifier),
                   tasto(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier), tasto(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier)};
    // Where a cluster ends is not swayed by an Indic letter before a line break: the
    // kept index and one built anew break a family of emoji alike.
    QTest::newRow("famiglia dopo una lettera indiana e un a capo")
        << QStringLiteral(".-.. -.-. .-.. -.-.\n\U0001F468\u200D\U0001F469\u200D\U0001F467") << 22
        << Copione{font(9), posa(0), incolla(QStringLiteral("\u0915\u094D\u0937\u093F"))};
    // Up from between two joined families of emoji, in a left-to-right run of a Hebrew
    // paragraph that ends in Arabic, aims at the place between them, not at another.
    QTest::newRow("Su da tra due famiglie in un paragrafo ebraico")
        << QStringLiteral("ben-fatto ben-fatto ben-fatto\n\u05e9\u05dc\u05d5\u05dd ben\U0001F468\u200D\U0001F469\u200D"
                          "\U0001F467\U0001F468\u200D\U0001F469\u200D\U0001F467-fatto.\u0633\u0644\u0627\u0645")
        << 300 << Copione{posa(46), tasto(Qt::Key_Up)};
    QTest::newRow("clic oltre la fine di una parola lunga")
        << QStringLiteral("precipitevolissimevolmentearcisuperlativo") << 120 << Copione{clic(14, true)};
}

void TestEditoreOracolo::copioni()
{
    QFETCH(QString, testo);
    QFETCH(int, larghezza);
    QFETCH(Copione, copione);
    const Inizio inizio{testo, larghezza};
    const auto [fatti, differenza] = prova(inizio, copione);
    if (!differenza.isEmpty())
        QFAIL(qPrintable(QStringLiteral("dopo %1: %2").arg(fatti < copione.size() ? copione[fatti].descrivi() : QString(), differenza)));
}

void TestEditoreOracolo::acaso()
{
    // The same seed every time, so that a run that passed keeps passing; PUNTILINEA_SEME
    // replays another, and PUNTILINEA_SEME=0 draws a new one to explore with.
    bool dato = false;
    const quint32 seme = qEnvironmentVariable("PUNTILINEA_SEME").toUInt(&dato);
    const quint32 base = !dato ? 1u : seme != 0 ? seme : QRandomGenerator::global()->generate();
    constexpr int giri = 50;
    constexpr int passi = 200; // 10,000 actions in all
    qInfo("seme %u", base);
    for (int giro = 0; giro < giri; ++giro) {
        QRandomGenerator caso(base + static_cast<quint32>(giro));
        Inizio inizio{caso.bounded(4) == 0 ? QString() : testoCasuale(caso, caso.bounded(30)), larghezzaCasuale(caso),
                      8 + caso.bounded(7)};
        // The actions are drawn against the editor as it goes, then replayed.
        Copione copione;
        {
            Coppia coppia(inizio.testo, inizio.larghezza, inizio.punti);
            QString d = coppia.differenza();
            for (int i = 0; i < passi && d.isEmpty(); ++i) {
                // Every so often the width or the font changes: the text, cursor and kept
                // index are compared there, and then each field starts on its new layout.
                if (i % 50 == 49)
                    copione << (caso.bounded(2) == 0 ? larghezza(larghezzaCasuale(caso)) : font(8 + caso.bounded(7)));
                else
                    copione << azioneCasuale(caso, coppia.e);
                coppia.esegui(copione.back());
                d = coppia.differenza();
            }
            if (d.isEmpty())
                continue;
        }
        const Copione corto = accorcia(inizio, copione);
        const QString differenza = prova(inizio, corto).second;
        QFAIL(qPrintable(QStringLiteral("seme %1, giro %2 (PUNTILINEA_SEME=%1): da testo %3, larghezza %4, font %5, "
                                        "dopo %6: %7")
                             .arg(base)
                             .arg(giro)
                             .arg(Coppia::visibile(inizio.testo))
                             .arg(inizio.larghezza)
                             .arg(inizio.punti)
                             .arg(elenco(corto), differenza)));
    }
}

void TestEditoreOracolo::attributiAccessibili_data()
{
    QTest::addColumn<QFont>("font");
    QTest::newRow("8 punti") << fontPannello(8);
    QTest::newRow("14 punti") << fontPannello(14);
    QFont grassetto = fontPannello(10);
    grassetto.setBold(true);
    QTest::newRow("grassetto") << grassetto;
    QFont corsivo = fontPannello(10);
    corsivo.setItalic(true);
    QTest::newRow("corsivo") << corsivo;
}

// What a screen reader or a magnifier is told of the look at an offset, as the oracle
// tells it.
void TestEditoreOracolo::attributiAccessibili()
{
    QFETCH(QFont, font);
    Coppia coppia(QStringLiteral("uno due tre"), 300, 10);
    coppia.e.setFont(font);
    coppia.q.setFont(font);
    int inizioE = -1, fineE = -1, inizioQ = -1, fineQ = -1;
    const QString nostri = QAccessible::queryAccessibleInterface(&coppia.e)->textInterface()->attributes(4, &inizioE, &fineE);
    const QString suoi = QAccessible::queryAccessibleInterface(&coppia.q)->textInterface()->attributes(4, &inizioQ, &fineQ);
    QCOMPARE(nostri, suoi);
    QCOMPARE(inizioE, inizioQ);
    QCOMPARE(fineE, fineQ);
}

QTEST_MAIN(TestEditoreOracolo)
#include "tst_editore_oracolo.moc"
