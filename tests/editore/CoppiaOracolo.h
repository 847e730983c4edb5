// The editor and QPlainTextEdit, the oracle, taken through the same actions side by side:
// the actions a script or the random run is made of, the pair of fields that performs
// them and says where they differ, and the shortening of a failing list of actions.
#pragma once

#include "ProvaEditore.h"
#include "editore/Editore.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <functional>
#include <memory>

namespace puntilinea::oracolo {

// Short, so that the random run waits little after a double click before clicking again.
inline constexpr int intervalloDoppio = 60;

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

inline Azione tasto(int t, Qt::KeyboardModifiers modi = {})
{
    Azione a;
    a.tipo = Azione::Tasto;
    a.tasto = t;
    a.modi = modi;
    return a;
}
inline Azione conTesto(Azione::Tipo tipo, const QString &testo)
{
    Azione a;
    a.tipo = tipo;
    a.testo = testo;
    return a;
}
inline Azione scrivi(const QString &testo) { return conTesto(Azione::Scrivi, testo); }
inline Azione incolla(const QString &testo) { return conTesto(Azione::Incolla, testo); }
inline Azione metodo(const QString &testo) { return conTesto(Azione::Metodo, testo); }
inline Azione conNumero(Azione::Tipo tipo, qsizetype n)
{
    Azione a;
    a.tipo = tipo;
    a.numero = n;
    return a;
}
inline Azione posa(qsizetype posizione) { return conNumero(Azione::Posa, posizione); }
inline Azione larghezza(int w) { return conNumero(Azione::Larghezza, w); }
inline Azione font(int punti) { return conNumero(Azione::Font, punti); }
inline Azione clic(qsizetype posizione, bool destra = false, int volte = 1)
{
    Azione a = conNumero(Azione::Clic, posizione);
    a.destra = destra;
    a.volte = volte;
    return a;
}

// A click at the same x of the viewport in both, on a screen line: where each field
// places a line's text across its width decides what it hits.
inline Azione punto(int x, int riga)
{
    Azione a = conNumero(Azione::Punto, x);
    a.riga = riga;
    return a;
}

using Copione = QList<Azione>;

inline QString soloLf(QString testo)
{
    testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (char16_t capo : {u'\r', u'\u2028', u'\u2029'})
        testo.replace(QChar(capo), u'\n');
    return testo;
}

inline void mandaTasto(QWidget *w, int t, Qt::KeyboardModifiers modi, const QString &testo)
{
    QKeyEvent premuto(QEvent::KeyPress, t, modi, testo);
    QApplication::sendEvent(w, &premuto);
    QKeyEvent rilasciato(QEvent::KeyRelease, t, modi, testo);
    QApplication::sendEvent(w, &rilasciato);
}

// The text a key types, as the platform would hand it over.
inline QString testoDelTasto(int t, Qt::KeyboardModifiers modi)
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
            if (suEGiu && !m_suEGiu) {
                riponi(q);
                misuraGiusta(q);
            }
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

    // Where Qt's text line measures the oracle's cursor at another place (see the top), the
    // oracle aims its run of Up, Down and Page keys where the cluster before the cursor
    // ends, which is where the cursor stands.
    static void misuraGiusta(QPlainTextEdit &campo)
    {
        QTextCursor c = campo.textCursor();
        const QTextBlock blocco = c.block();
        const QTextLayout *layout = blocco.layout();
        const int qui = c.position() - blocco.position();
        const QTextLine linea = layout ? layout->lineForTextPosition(qui) : QTextLine();
        if (!linea.isValid() || !layout->isValidCursorPosition(qui) || qui <= linea.textStart())
            return;
        int misurata = qui;
        linea.cursorToX(&misurata);
        const int prima = layout->previousCursorPosition(qui);
        if (misurata <= layout->nextCursorPosition(qui) || prima < linea.textStart())
            return;
        c.setVerticalMovementX(static_cast<int>(linea.cursorToX(prima, QTextLine::Trailing)));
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
inline std::pair<qsizetype, QString> prova(const Inizio &inizio, const Copione &copione)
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
inline Copione accorcia(const Inizio &inizio, Copione copione)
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

inline QString elenco(const Copione &copione)
{
    QStringList righe;
    for (const Azione &a : copione)
        righe << a.descrivi();
    return righe.join(QStringLiteral(", "));
}

} // namespace puntilinea::oracolo
