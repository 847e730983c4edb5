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
#include "ProvaEditore.h"
#include "editore/Editore.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QStyleHints>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <functional>
#include <memory>

using namespace puntilinea;

namespace {

// Short, so that the random run waits little after a double click before clicking again.
constexpr int intervalloDoppio = 60;

// The oracle keeps one pixel less of its viewport, the one the editor keeps for the
// caret at the right edge, so that both wrap at the same width.
class Oracolo : public QPlainTextEdit {
public:
    Oracolo()
    {
        setViewportMargins(0, 0, 1, 0);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
};

struct Azione {
    enum Tipo { Tasto, Scrivi, Incolla, Clic, Posa, Larghezza, Font, Metodo, Punto };
    Tipo tipo = Tasto;
    int tasto = 0;
    Qt::KeyboardModifiers modi;
    QString testo;
    qsizetype numero = 0; // a position, a width or a font size
    int volte = 1;        // clicks
    int riga = 0;         // the screen line a click at a point falls on
    bool destra = false;  // on the right half of the character

    QString descrivi() const
    {
        const auto citato = [](const QString &s) {
            QString uscita;
            for (QChar c : s) {
                if (c.unicode() >= 0x20 && c.unicode() < 0x7F && c != u'"' && c != u'\\')
                    uscita += c;
                else
                    uscita += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            }
            return u'"' + uscita + u'"';
        };
        switch (tipo) {
        case Tasto:
            return QStringLiteral("tasto(%1)").arg(QKeySequence(QKeyCombination(modi, Qt::Key(tasto))).toString());
        case Scrivi:
            return QStringLiteral("scrivi(%1)").arg(citato(testo));
        case Incolla:
            return QStringLiteral("incolla(%1)").arg(citato(testo));
        case Clic:
            return QStringLiteral("clic(%1, %2, %3)").arg(numero).arg(destra ? "destra" : "sinistra").arg(volte);
        case Posa:
            return QStringLiteral("posa(%1)").arg(numero);
        case Larghezza:
            return QStringLiteral("larghezza(%1)").arg(numero);
        case Font:
            return QStringLiteral("font(%1)").arg(numero);
        case Metodo:
            return QStringLiteral("metodo(%1)").arg(citato(testo));
        case Punto:
            return QStringLiteral("punto(%1, %2)").arg(numero).arg(riga);
        }
        return {};
    }
};

Azione tasto(int t, Qt::KeyboardModifiers modi = {})
{
    Azione a;
    a.tipo = Azione::Tasto;
    a.tasto = t;
    a.modi = modi;
    return a;
}
Azione conTesto(Azione::Tipo tipo, const QString &testo)
{
    Azione a;
    a.tipo = tipo;
    a.testo = testo;
    return a;
}
Azione scrivi(const QString &testo) { return conTesto(Azione::Scrivi, testo); }
Azione incolla(const QString &testo) { return conTesto(Azione::Incolla, testo); }
Azione metodo(const QString &testo) { return conTesto(Azione::Metodo, testo); }
Azione conNumero(Azione::Tipo tipo, qsizetype n)
{
    Azione a;
    a.tipo = tipo;
    a.numero = n;
    return a;
}
Azione posa(qsizetype posizione) { return conNumero(Azione::Posa, posizione); }
Azione larghezza(int w) { return conNumero(Azione::Larghezza, w); }
Azione font(int punti) { return conNumero(Azione::Font, punti); }
Azione clic(qsizetype posizione, bool destra = false, int volte = 1)
{
    Azione a = conNumero(Azione::Clic, posizione);
    a.destra = destra;
    a.volte = volte;
    return a;
}

// A click at the same x of the viewport in both, on a screen line: where each field
// places a line's text across its width decides what it hits.
Azione punto(int x, int riga)
{
    Azione a = conNumero(Azione::Punto, x);
    a.riga = riga;
    return a;
}

using Copione = QList<Azione>;

QString soloLf(QString testo)
{
    testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (char16_t capo : {u'\r', u'\u2028', u'\u2029'})
        testo.replace(QChar(capo), u'\n');
    return testo;
}

void mandaTasto(QWidget *w, int t, Qt::KeyboardModifiers modi, const QString &testo)
{
    QKeyEvent premuto(QEvent::KeyPress, t, modi, testo);
    QApplication::sendEvent(w, &premuto);
    QKeyEvent rilasciato(QEvent::KeyRelease, t, modi, testo);
    QApplication::sendEvent(w, &rilasciato);
}

// The text a key types, as the platform would hand it over.
QString testoDelTasto(int t, Qt::KeyboardModifiers modi)
{
    if (t == Qt::Key_Return || t == Qt::Key_Enter)
        return QStringLiteral("\r");
    if (t == Qt::Key_Backspace)
        return QStringLiteral("\b");
    if (t == Qt::Key_Delete)
        return QStringLiteral("\x7f");
    if (t >= Qt::Key_A && t <= Qt::Key_Z) {
        const char16_t c = char16_t(t - Qt::Key_A + u'a');
        if (modi & Qt::ControlModifier)
            return QString(QChar(char16_t(t - Qt::Key_A + 1)));
        return QString(QChar(c));
    }
    return {};
}

// The two fields and the steps they are taken through.
class Coppia {
public:
    Coppia(const QString &testo, int w, int punti)
    {
        for (QAbstractScrollArea *campo : {static_cast<QAbstractScrollArea *>(&e), static_cast<QAbstractScrollArea *>(&q)}) {
            campo->setFont(fontPannello(punti));
            campo->resize(w, 160);
            campo->show();
        }
        e.impostaTesto(testo);
        q.setPlainText(soloLf(testo));
        QGuiApplication::clipboard()->clear();
        e.setFocus();
    }

    void esegui(const Azione &a)
    {
        // A key that changes nothing (a copy, an arrow at the end) leaves the x that Up
        // and Down aim at as it was, in both.
        const bool suEGiuPrima = m_suEGiu;
        const auto stato = [this] { return std::tuple(e.cursore(), e.ancora(), e.testo()); };
        const auto prima = stato();
        esegui1(a);
        if (a.tipo == Azione::Tasto && !m_suEGiu && stato() == prima)
            m_suEGiu = suEGiuPrima;
    }

    void esegui1(const Azione &a)
    {
        switch (a.tipo) {
        case Azione::Tasto: {
            const bool pagina = a.tasto == Qt::Key_PageUp || a.tasto == Qt::Key_PageDown;
            const bool suEGiu = pagina || a.tasto == Qt::Key_Up || a.tasto == Qt::Key_Down;
            if (suEGiu && !m_suEGiu)
                riponi(q);
            m_suEGiu = suEGiu;
            if (pagina) {
                // How far a page goes is the editor's own (see the top): as many single
                // steps up or down as its view can turn, or as it shows lines plus one
                // where it cannot, counted in lines as laid out. The oracle's cursor takes
                // the same steps, each from where the last one left it, so where it lands
                // on the line, and what it selects, are compared.
                const bool giu = a.tasto == Qt::Key_PageDown;
                const int passi = e.righeDiPagina(giu ? 1 : -1);
                mandaTasto(&e, a.tasto, a.modi, {});
                QTextCursor c = q.textCursor();
                const auto modo = a.modi & Qt::ShiftModifier ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
                for (int i = 0; i < passi && c.movePosition(giu ? QTextCursor::Down : QTextCursor::Up, modo); ++i) {
                }
                q.setTextCursor(c);
                break;
            }
            const QString testo = testoDelTasto(a.tasto, a.modi);
            const QString primaE = e.testo();
            const QString primaQ = q.toPlainText();
            mandaTasto(&e, a.tasto, a.modi, testo);
            mandaTasto(&q, a.tasto, a.modi, testo);
            const QKeySequence premuto(QKeyCombination(a.modi, Qt::Key(a.tasto)));
            const bool annulla = QKeySequence::keyBindings(QKeySequence::Undo).contains(premuto);
            const bool ripeti = QKeySequence::keyBindings(QKeySequence::Redo).contains(premuto)
                                || premuto == QKeySequence(Qt::CTRL | Qt::Key_Y)
                                || premuto == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
            // A step of the oracle's that changed no text, where the editor's did, was a
            // change of format only (see the top): the oracle takes the next one. (Its
            // count of steps to redo does not know of that one, so it is not asked.)
            if ((annulla || ripeti) && q.toPlainText() == primaQ && e.testo() != primaE)
                annulla ? q.document()->undo() : q.document()->redo();
            if (premuto == QKeySequence(QKeySequence::Undo) || premuto == QKeySequence(QKeySequence::Redo)
                || premuto == QKeySequence(Qt::CTRL | Qt::Key_Y)) {
                QTextCursor c = q.textCursor();
                c.setPosition(static_cast<int>(e.ancora()));
                c.setPosition(static_cast<int>(e.cursore()), QTextCursor::KeepAnchor);
                q.setTextCursor(c);
            }
            break;
        }
        case Azione::Scrivi:
            for (QWidget *w : campi())
                mandaTasto(w, Qt::Key_unknown, {}, a.testo);
            break;
        case Azione::Incolla:
            for (QWidget *w : campi()) {
                QGuiApplication::clipboard()->setText(w == &e ? a.testo : soloLf(a.testo));
                mandaTasto(w, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
            }
            break;
        case Azione::Metodo:
            for (QWidget *w : campi()) {
                QInputMethodEvent evento(QString(), {});
                evento.setCommitString(w == &e ? a.testo : soloLf(a.testo));
                QApplication::sendEvent(w, &evento);
            }
            break;
        case Azione::Clic: {
            // A click soon after a double click would be a third click to either field.
            // Its timers are let run out, and their events delivered, however slow the
            // steps in between were.
            if (m_dopoDoppio.isValid())
                QTest::qWait(static_cast<int>(std::max<qint64>(1, intervalloDoppio + 20 - m_dopoDoppio.elapsed())));
            if (a.volte > 1)
                m_dopoDoppio.start();
            else
                m_dopoDoppio.invalidate();
            // The same character in each, clicked a quarter of its width in from the
            // side asked for, on the line the editor shows it on. A character's box is
            // where the caret stands before and after it, whichever is further left:
            // right to left, its start is its right edge.
            const qsizetype p = std::clamp<qsizetype>(a.numero, 0, e.lunghezza());
            // A character that is part of a larger cluster has no box of its own to
            // click on: such a click is left out, in both, and since neither field was
            // touched, the x a run of Up and Down keys aims at stays as it was.
            const QString testo = e.testo();
            QTextBoundaryFinder grappoli(QTextBoundaryFinder::Grapheme, testo);
            grappoli.setPosition(static_cast<int>(p));
            if (p < testo.size() && (!grappoli.isAtBoundary() || grappoli.toNextBoundary() != e.successivo(p)))
                return;
            e.mostraPosizione(p);
            // The oracle scrolled to the same line as the editor; moved away first, since
            // after a new width its bar may already show the value while its view does not.
            QScrollBar *barra = q.verticalScrollBar();
            const int valore = e.verticalScrollBar()->value();
            barra->setValue(valore > 0 ? valore - 1 : valore + 1);
            barra->setValue(valore);
            const QRect re = e.rettangoloCarattere(p);
            QTextCursor c(q.document());
            c.setPosition(static_cast<int>(p));
            QRect rq = q.cursorRect(c);
            // Its lines of emoji or of another script's font may be taller than the
            // editor's rows, so that the same top line leaves this one out of its view:
            // it is brought into view there too.
            if (!q.viewport()->rect().contains(rq.center())) {
                q.setTextCursor(c);
                q.ensureCursorVisible();
                rq = q.cursorRect(c);
            }
            rq.setWidth(re.width());
            const qsizetype dopo = e.successivo(p);
            if (dopo > p && e.rigaDi(dopo) == e.rigaDi(p)) {
                c.setPosition(static_cast<int>(dopo));
                const int x = q.cursorRect(c).left();
                const int prima = rq.left();
                rq.setLeft(std::min(prima, x));
                rq.setWidth(std::max(1, std::abs(x - prima)));
            }
            const auto dentro = [&](const QRect &r) { return a.destra ? r.width() * 3 / 4 : r.width() / 4; };
            const QPoint pe(re.left() + dentro(re), re.center().y());
            // The same x in both: the two lay a line out alike, and where two places share
            // an x (the ends of a right-to-left run) a pixel either way picks the other.
            const QPoint pq(pe.x(), rq.center().y());
            clicca(e.viewport(), pe, a.volte);
            clicca(q.viewport(), pq, a.volte);
            break;
        }
        case Azione::Punto: {
            const qsizetype inizio = e.inizioRiga(a.riga);
            QTextCursor c(q.document());
            c.setPosition(static_cast<int>(inizio));
            clicca(e.viewport(), QPoint(static_cast<int>(a.numero), e.rettangoloCarattere(inizio).center().y()), 1);
            clicca(q.viewport(), QPoint(static_cast<int>(a.numero), q.cursorRect(c).center().y()), 1);
            break;
        }
        case Azione::Posa: {
            // Straight to a place, as a click would put it, without the pointer. Never
            // between the halves of a character beyond U+FFFF, where the random run does
            // not put it either, even when a shortened list of actions has left other
            // text there.
            qsizetype p = std::clamp<qsizetype>(a.numero, 0, e.lunghezza());
            if (p > 0 && p < e.lunghezza() && e.successivo(p - 1) > p)
                --p;
            e.impostaCursore(p);
            QTextCursor c = q.textCursor();
            c.setPosition(static_cast<int>(p));
            q.setTextCursor(c);
            break;
        }
        case Azione::Larghezza:
            if (e.width() != a.numero)
                m_suEGiu = false; // a new layout: both aim afresh
            e.resize(static_cast<int>(a.numero), e.height());
            q.resize(static_cast<int>(a.numero), q.height());
            break;
        case Azione::Font:
            if (e.font().pointSize() != a.numero)
                m_suEGiu = false;
            e.setFont(fontPannello(static_cast<int>(a.numero)));
            q.setFont(fontPannello(static_cast<int>(a.numero)));
            break;
        }
        if (a.tipo != Azione::Tasto && a.tipo != Azione::Larghezza && a.tipo != Azione::Font)
            m_suEGiu = false;
        if (a.tipo == Azione::Larghezza || a.tipo == Azione::Font) {
            // A new layout: both fields are shown and drawn on it before going on.
            for (QWidget *w : campi())
                w->repaint();
            QCoreApplication::processEvents();
            // The oracle's view can keep its old top line under a bar that shows another;
            // taken to the top, the two agree again.
            q.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
            QCoreApplication::processEvents();
        }
    }

    // What differs now, or nothing.
    QString differenza() const
    {
        const QString te = e.testo();
        const QString tq = q.toPlainText();
        if (te != tq)
            return QStringLiteral("testo %1 invece di %2").arg(visibile(te), visibile(tq));
        const QTextCursor c = q.textCursor();
        if (e.cursore() != c.position() || e.ancora() != c.anchor())
            return QStringLiteral("cursore %1 ancora %2 invece di %3 e %4 in %5 (righe %6 invece di %7)")
                .arg(e.cursore())
                .arg(e.ancora())
                .arg(c.position())
                .arg(c.anchor())
                .arg(visibile(te), righeNostre(), righeSue());
        std::vector<qsizetype> tenuto;
        for (int riga = 0; riga < e.righe(); ++riga)
            tenuto.push_back(e.inizioRiga(riga));
        if (tenuto != e.avvolgiDaCapo())
            return QStringLiteral("l'indice delle righe tenuto non e' quello rifatto da capo");
        return {};
    }

    // Where each screen line starts, in each: a cursor that went elsewhere on Up, Down or
    // a page often went there because the lines are not the same.
    QString righeNostre() const
    {
        QStringList inizi;
        for (int riga = 0; riga < e.righe(); ++riga)
            inizi << QString::number(e.inizioRiga(riga));
        return inizi.join(u' ');
    }
    QString righeSue() const
    {
        QStringList inizi;
        for (QTextBlock b = q.document()->firstBlock(); b.isValid(); b = b.next())
            for (int i = 0; b.layout() && i < b.layout()->lineCount(); ++i)
                inizi << QString::number(b.position() + b.layout()->lineAt(i).textStart());
        return inizi.join(u' ');
    }

    static QString visibile(const QString &s)
    {
        QString v;
        for (QChar c : s) {
            if (c.unicode() >= 0x20 && c.unicode() < 0x7F && c != u'"' && c != u'\\')
                v += c;
            else
                v += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        }
        return u'"' + v + u'"';
    }

    Editore e;
    Oracolo q;

private:
    std::array<QWidget *, 2> campi() { return {&e, &q}; }

    // The oracle's cursor set again where it is, selection and all, which measures its x.
    static void riponi(QPlainTextEdit &campo)
    {
        QTextCursor c = campo.textCursor();
        const int posizione = c.position();
        c.setPosition(c.anchor());
        c.setPosition(posizione, QTextCursor::KeepAnchor);
        campo.setTextCursor(c);
    }

    bool m_suEGiu = false; // the last action was Up or Down
    QElapsedTimer m_dopoDoppio; // since the last double or triple click

    static void clicca(QWidget *w, QPoint punto, int volte)
    {
        if (volte == 1) {
            QTest::mouseClick(w, Qt::LeftButton, {}, punto);
            return;
        }
        QTest::mouseDClick(w, Qt::LeftButton, {}, punto);
        if (volte == 3)
            QTest::mouseClick(w, Qt::LeftButton, {}, punto);
    }
};

struct Inizio {
    QString testo;
    int larghezza = 300;
    int punti = 10;
};

// Runs `copione` from `inizio`; returns how many steps went well and, if one did not,
// what differed.
std::pair<qsizetype, QString> prova(const Inizio &inizio, const Copione &copione)
{
    Coppia coppia(inizio.testo, inizio.larghezza, inizio.punti);
    if (const QString d = coppia.differenza(); !d.isEmpty())
        return {0, QStringLiteral("all'inizio: ") + d};
    for (qsizetype i = 0; i < copione.size(); ++i) {
        coppia.esegui(copione[i]);
        if (const QString d = coppia.differenza(); !d.isEmpty())
            return {i, d};
    }
    return {copione.size(), {}};
}

// The shortest list of actions found that still fails: chunks are taken away, halves
// first, while what is left fails.
Copione accorcia(const Inizio &inizio, Copione copione)
{
    int prove = 0;
    for (qsizetype pezzo = std::max<qsizetype>(1, copione.size() / 2); pezzo >= 1 && prove < 400; pezzo /= 2) {
        for (qsizetype da = 0; da < copione.size() && prove < 400;) {
            Copione senza = copione;
            senza.remove(da, std::min(pezzo, senza.size() - da));
            ++prove;
            if (!senza.isEmpty() && !prova(inizio, senza).second.isEmpty())
                copione = senza;
            else
                da += pezzo;
        }
    }
    return copione;
}

QString elenco(const Copione &copione)
{
    QStringList righe;
    for (const Azione &a : copione)
        righe << a.descrivi();
    return righe.join(QStringLiteral(", "));
}

// --- The random run ------------------------------------------------------------------------

// Pieces of text, heavy on what edges are made of: words longer than a narrow pane,
// hyphens inside words, Morse, runs of spaces, and clusters of every kind (a letter and
// its mark, a flag, a family joined by ZWJ, Devanagari, a character beyond U+FFFF) and
// right-to-left words, which lay their paragraph out as a whole.
const QStringList pezziCasuali = {
    QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("z"), QStringLiteral(" "), QStringLiteral("  "),
    QStringLiteral("."), QStringLiteral("é"), QStringLiteral("ciao"), QStringLiteral("precipitevolissimevolmente"),
    QStringLiteral("ben-fatto"), QStringLiteral(".-.. -.-."), QStringLiteral("e\u0301"),
    QStringLiteral("\U0001F1EE\U0001F1F9"), QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"),
    QStringLiteral("\u0915\u094D\u0937\u093F"), QStringLiteral("\U0001F600"), QStringLiteral("سلام"),
    QStringLiteral("שלום"),
};
const QStringList capiCasuali = {QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\r"),
                                 QStringLiteral("\u2028"), QStringLiteral("\u2029")};

// A width from a letter or two to many words.
int larghezzaCasuale(QRandomGenerator &caso)
{
    return 20 + caso.bounded(380);
}

QString testoCasuale(QRandomGenerator &caso, int pezzi)
{
    QString testo;
    for (int i = 0; i < pezzi; ++i) {
        if (caso.bounded(6) == 0)
            testo += capiCasuali[caso.bounded(static_cast<int>(capiCasuali.size()))];
        else
            testo += pezziCasuali[caso.bounded(static_cast<int>(pezziCasuali.size()))];
    }
    return testo;
}

// A position aimed at the edges: 0, the end, a line's start or end, inside a cluster
// (between its code points, as a program may put the cursor), or anywhere. Never between
// the halves of a character beyond U+FFFF, where no field lets a person put it.
qsizetype posizioneCasuale(QRandomGenerator &caso, const Editore &e)
{
    const qsizetype n = e.lunghezza();
    const QString testo = e.testo();
    const auto interoCarattere = [&](qsizetype p) {
        return p > 0 && p < n && testo[p].isLowSurrogate() && testo[p - 1].isHighSurrogate() ? p - 1 : p;
    };
    switch (caso.bounded(6)) {
    case 0:
        return 0;
    case 1:
        return n;
    case 2: {
        const int riga = caso.bounded(e.righe());
        return e.inizioRiga(riga);
    }
    case 3: {
        const int riga = caso.bounded(e.righe());
        return interoCarattere(std::max<qsizetype>(e.inizioRiga(riga), e.inizioRiga(riga + 1) - 1));
    }
    case 4: {
        // After the first code point of the cluster there, if it has more than one.
        QTextBoundaryFinder grappoli(QTextBoundaryFinder::Grapheme, testo);
        grappoli.setPosition(static_cast<int>(interoCarattere(caso.bounded(static_cast<int>(n) + 1))));
        const qsizetype inizio = grappoli.isAtBoundary() ? grappoli.position() : grappoli.toPreviousBoundary();
        const qsizetype fine = grappoli.toNextBoundary();
        const qsizetype dentro = inizio + (inizio + 1 < n && testo[inizio].isHighSurrogate() ? 2 : 1);
        return fine > dentro ? dentro : inizio;
    }
    default:
        return interoCarattere(caso.bounded(static_cast<int>(n) + 1));
    }
}

Azione azioneCasuale(QRandomGenerator &caso, const Editore &e)
{
    static const std::pair<int, Qt::KeyboardModifiers> tasti[] = {
        {Qt::Key_Left, {}},
        {Qt::Key_Right, {}},
        {Qt::Key_Left, Qt::ShiftModifier},
        {Qt::Key_Right, Qt::ShiftModifier},
        {Qt::Key_Home, {}},
        {Qt::Key_End, {}},
        {Qt::Key_Home, Qt::ShiftModifier},
        {Qt::Key_End, Qt::ShiftModifier},
        {Qt::Key_Home, Qt::ControlModifier},
        {Qt::Key_End, Qt::ControlModifier},
        {Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_Left, Qt::ControlModifier},
        {Qt::Key_Right, Qt::ControlModifier},
        {Qt::Key_Return, {}},
        {Qt::Key_Backspace, {}},
        {Qt::Key_Backspace, {}},
        {Qt::Key_Delete, {}},
        {Qt::Key_Delete, {}},
        {Qt::Key_A, Qt::ControlModifier},
        {Qt::Key_C, Qt::ControlModifier},
        {Qt::Key_X, Qt::ControlModifier},
        {Qt::Key_V, Qt::ControlModifier},
        {Qt::Key_Z, Qt::ControlModifier},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_Up, {}},
        {Qt::Key_Down, {}},
        {Qt::Key_Up, Qt::ShiftModifier},
        {Qt::Key_Down, Qt::ShiftModifier},
        {Qt::Key_PageUp, {}},
        {Qt::Key_PageDown, {}},
        {Qt::Key_PageUp, Qt::ShiftModifier},
        {Qt::Key_PageDown, Qt::ShiftModifier},
    };
    const int scelta = caso.bounded(100);
    if (scelta < 45) {
        const auto &[t, modi] = tasti[caso.bounded(static_cast<int>(std::size(tasti)))];
        return tasto(t, modi);
    }
    if (scelta < 65)
        return scrivi(pezziCasuali[caso.bounded(static_cast<int>(pezziCasuali.size()))]);
    if (scelta < 73)
        return incolla(testoCasuale(caso, 1 + caso.bounded(6)));
    if (scelta < 77)
        return metodo(pezziCasuali[caso.bounded(static_cast<int>(pezziCasuali.size()))]);
    if (scelta < 88)
        return posa(posizioneCasuale(caso, e));
    if (scelta < 97)
        return clic(posizioneCasuale(caso, e), caso.bounded(2) == 0, caso.bounded(10) == 0 ? 2 + caso.bounded(2) : 1);
    return metodo(pezziCasuali[caso.bounded(static_cast<int>(pezziCasuali.size()))]);
}

} // namespace

Q_DECLARE_METATYPE(Copione)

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
