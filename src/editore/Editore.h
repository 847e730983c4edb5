// A plain-text editor that stays fast with a book in it, even when the book is one line
// (as Morse is): the text lives in a piece table, wrapping is computed from the font's
// advances into an index of where each screen line starts, kept up to date around each
// edit, and only the lines in view are ever laid out or drawn.
//
// It wraps at the right edge after spaces or a hyphen inside a word, or anywhere in a
// word wider than the editor, without adding characters; lines are separated by '\n'. It offers what a text field
// is expected to: undo and redo, selection by mouse and keyboard, the clipboard, drag
// and drop, input methods, a context menu and the accessible text interfaces.
#pragma once

#include "editore/ModelloTesto.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QColor>
#include <QFontMetricsF>
#include <QPoint>
#include <QTextLayout>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QMenu;
class QPainter;
class QMimeData;

namespace puntilinea {

class Editore : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit Editore(QWidget *parent = nullptr);
    ~Editore() override;

    // --- Text --------------------------------------------------------------------------
    QString testo() const;
    QString testo(qsizetype inizio, qsizetype fine) const;
    qsizetype lunghezza() const { return m_testo.lunghezza(); }
    // The text, its history and its line index, as the widget shows them.
    const ModelloTesto &modello() const { return m_modello; }
    // Replaces the whole text and forgets undo; an equal text is no change and fires
    // nothing. The string is shared, not copied.
    void impostaTesto(const QString &testo);

    // --- Cursor and selection (positions are UTF-16 offsets) ---------------------------
    qsizetype cursore() const { return m_cursore; }
    qsizetype ancora() const { return m_ancora; }
    // Moves the cursor; with `estendi` the anchor stays, selecting what lies between.
    void impostaCursore(qsizetype posizione, bool estendi = false);
    void seleziona(qsizetype ancora, qsizetype cursore);
    bool haSelezione() const { return m_cursore != m_ancora; }
    qsizetype inizioSelezione() const { return std::min(m_cursore, m_ancora); }
    qsizetype fineSelezione() const { return std::max(m_cursore, m_ancora); }
    QString testoSelezionato() const;
    // The position after the character at `posizione`: a character beyond U+FFFF is two.
    qsizetype successivo(qsizetype posizione) const;

    // The contiguous run of the text from `posizione` to the end of the piece holding
    // it: the text read where it lies, without writing it out.
    QStringView tratto(qsizetype posizione) const { return m_testo.tratto(posizione); }

    // Replaces [inizio, fine) with `testo` as the program does it, not the person: the
    // cursor, the selection and the scroll stay where they are (a place after the change
    // moves with the text), and the undo history, which no longer fits the text, is
    // forgotten, as when the whole text is set.
    void cambiaTesto(qsizetype inizio, qsizetype fine, const QString &testo);

    // --- Editing, as the person does it: each is one step to undo -----------------------
    // Replaces [inizio, fine) with `testo`, leaving the cursor after it.
    void sostituisci(qsizetype inizio, qsizetype fine, const QString &testo);
    void annulla();
    void ripeti();
    bool puoAnnullare() const { return m_modello.puoAnnullare(); }
    bool puoRipetere() const { return m_modello.puoRipetere(); }
    void taglia();
    void copia() const;
    void incolla();
    void elimina();
    void selezionaTutto();
    // The menu the right button opens, with its actions wired to this editor.
    QMenu *creaMenuContestuale(QWidget *genitore = nullptr);

    // Tab moves on to the next control (the default) or types a tab.
    void impostaTabCambiaFuoco(bool cambia) { m_tabCambiaFuoco = cambia; }
    bool tabCambiaFuoco() const { return m_tabCambiaFuoco; }

    // --- Showing ------------------------------------------------------------------------
    // Marks [inizio, fine) with a background, as while that part is being played.
    void evidenzia(qsizetype inizio, qsizetype fine);
    void togliEvidenza() { evidenzia(0, 0); }
    qsizetype inizioEvidenza() const { return m_evidenzaInizio; }
    qsizetype fineEvidenza() const { return m_evidenzaFine; }
    // Scrolls as little as needed for `posizione` to be in view.
    void mostraPosizione(qsizetype posizione);

    // --- Layout, as shown now -----------------------------------------------------------
    int righe() const;
    qsizetype inizioRiga(int riga) const;
    int rigaDi(qsizetype posizione) const;
    int primaRigaVisibile() const;
    int righeVisibili() const;
    // How many lines a page key takes the cursor from where the view is now, `verso` 1
    // down and -1 up: as far as the view can turn, or the lines in view and one more
    // where it cannot.
    int righeDiPagina(int verso) const;
    // The character's box in viewport coordinates (a thin one at the end of a line).
    QRect rettangoloCarattere(qsizetype posizione) const;
    // The position nearest to a point of the viewport.
    qsizetype posizioneIn(QPointF punto) const;

    // The whole layout again from scratch, ignoring what is known: for tests to compare
    // the kept index with.
    std::vector<qsizetype> avvolgiDaCapo() const;
    // Paragraphs a text layout breaks are laid out as they come into view (the default),
    // or all at once whenever the index is built: for tests to compare the two with.
    void impostaDisposizionePigra(bool pigra);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    // The text changed: fired once for each edit, undo, redo or different text set.
    void cambiato();
    // Each change as it is made, before cambiato(): `tolti` units from `posizione` on
    // became `messi` units. An undo or redo of several steps makes several; setting the
    // whole text makes one from 0.
    void modificato(qsizetype posizione, qsizetype tolti, qsizetype messi);
    // The cursor moved, or the text around it changed.
    void cursoreCambiato();

protected:
    // Called with what is about to be inserted by the person (typing, pasting, dropping,
    // input methods); may change it, or refuse it by returning false.
    virtual bool adattaInserimento(QString &testo);

    bool event(QEvent *evento) override;
    void changeEvent(QEvent *evento) override;
    void paintEvent(QPaintEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void inputMethodEvent(QInputMethodEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;
    void mouseMoveEvent(QMouseEvent *evento) override;
    void mouseReleaseEvent(QMouseEvent *evento) override;
    void mouseDoubleClickEvent(QMouseEvent *evento) override;
    void contextMenuEvent(QContextMenuEvent *evento) override;
    void dragEnterEvent(QDragEnterEvent *evento) override;
    void dragMoveEvent(QDragMoveEvent *evento) override;
    void dragLeaveEvent(QDragLeaveEvent *evento) override;
    void dropEvent(QDropEvent *evento) override;
    void focusInEvent(QFocusEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;
    void timerEvent(QTimerEvent *evento) override;

private:
    // Replaces [inizio, fine) with `nuovo` as one undoable step; false if nothing changed.
    bool modifica(qsizetype inizio, qsizetype fine, const QString &nuovo, ModelloTesto::Tipo tipo,
                  bool conIlPrecedente = false);
    // Told by the model of each change: the highlight moved, readers told, drawn again.
    void dopoIlCambio(qsizetype posizione, qsizetype tolti, qsizetype messi);
    void dopoLaStoria(); // after an undo or a redo: the cursor shown, the change told
    void scriviDallaPersona(QString testo, ModelloTesto::Tipo tipo);
    void inserisciDati(const QMimeData *dati);
    void cancellaVerso(qsizetype posizione, ModelloTesto::Tipo tipo);

    // Wrapping.
    void aggiornaMetriche();
    qreal avanzo(char16_t carattere) const { return m_modello.avanzo64(carattere) / 64.0; }
    qreal larghezzaUtile() const;
    const std::vector<qsizetype> &indice() const;
    void invalidaIndice() const;
    // Hands the model the width shown now; an index made for another is dropped.
    void seguiLarghezza() const;
    void aggiornaBarra() const;
    qsizetype fineRiga(int riga) const; // after the last character shown, '\n' excluded
    qreal xIn(int riga, qsizetype posizione) const;
    qreal xDa(qsizetype inizioRiga, qsizetype posizione) const;
    // How wide `c` is drawn after `prima`, at `x` along its line (which a tab needs).
    qreal larghezza(char16_t prima, char16_t c, qreal x) const;
    // The end of a screen line's text, before the space a wrapped line broke at.
    qsizetype fineVisibile(int riga) const;
    qreal margine() const { return 4; }

    // Lines that a text layout draws and measures (EditoreDisposizione.cpp): the layout
    // holding the screen line `riga`, which of its lines that is, and the text position
    // the layout starts at; none for a line of plain left-to-right text.
    struct Disposizione {
        const QTextLayout *layout = nullptr;
        int linea = 0;
        qsizetype base = 0;
    };
    std::optional<Disposizione> disposizione(int riga) const;
    // What is known of the paragraph holding the line that starts at `inizioRiga`.
    const ModelloTesto::Paragrafo &paragrafoDellaRiga(qsizetype inizioRiga) const;
    // Paragraphs are laid out lazily (see ModelloTesto::disponi): these lay out those of
    // the lines from `da` to `a`, the lines in view, or the one around `posizione`, keeping
    // the first line in view where it was in the text; true if any was laid out.
    bool disponiRighe(int da, int a) const;
    bool disponiVisibili() const;
    bool disponiIntorno(qsizetype posizione) const;
    std::unique_ptr<QTextLayout> disponi(const QString &testo, bool aCapo, qreal larghezza) const;
    // The x of `posizione` on a line of `layout`, Qt's measure corrected where it is wrong.
    static qreal xSullaLinea(const QTextLayout &layout, const QTextLine &linea, int posizione);
    std::vector<qsizetype> righeDisposte(const QString &paragrafo, qint64 larghezza) const;
    void dimenticaDisposizioni() const;
    void spostaDisposizioni(qsizetype posizione, qsizetype tolti, qsizetype messi) const;
    // A plain screen line as a single Qt text line, for hit-testing and Up/Down's aim.
    std::unique_ptr<QTextLayout> comeRigaQt(int riga) const;
    // The x Up and Down aim at from `posizione`, measured as the desktop's fields do.
    qreal xPerRighe(qsizetype posizione) const;
    void disegnaDisposta(QPainter &pittore, const Disposizione &d, qreal y) const;

    // Movement.
    qsizetype precedente(qsizetype posizione) const;
    std::pair<qsizetype, QString> paragrafoIntorno(qsizetype posizione) const;
    qsizetype passo(qsizetype posizione, bool avanti, QTextLayout::CursorMode modo) const;
    bool destraASinistra(qsizetype posizione) const; // the paragraph's own direction
    qsizetype grafemaDopo(qsizetype posizione) const;
    qsizetype grafemaPrima(qsizetype posizione) const;
    qsizetype inizioGrafema(qsizetype posizione) const; // the cluster's start
    qsizetype parolaDopo(qsizetype posizione) const;
    qsizetype parolaPrima(qsizetype posizione) const;
    qsizetype suRighe(qsizetype posizione, int righe, bool estendi);
    void muovi(qsizetype posizione, bool estendi, bool tieniX = false);
    bool tasto(QKeyEvent *evento);
    void iniziaTrascinamento();
    void autoscorri();
    void mettiInSelezioneX11() const;
    void riavviaLampeggio();

    void notificaCursore();
    void segnalaCambiato();
    // The paragraph around the cursor, at most this far each side, for input methods.
    std::pair<qsizetype, qsizetype> intorno() const;

    // Mutable since the index it keeps is built when first looked at.
    mutable ModelloTesto m_modello;
    const TestoAPezzi &m_testo = m_modello.testo();
    qsizetype m_cursore = 0;
    qsizetype m_ancora = 0;
    mutable qreal m_xVoluta = -1; // where up and down aim, kept across short lines
    // While one gesture makes several edits (a drop that moves text), their change signal
    // waits to be fired once.
    bool m_rimandaCambiato = false;
    bool m_cambiatoRimandato = false;

    mutable qsizetype m_primaPosizione = 0; // kept in view across a re-wrap
    QString m_toltoPerAccessibilita;
    // The layouts of the lines in view, a few at most, and what is known of the paragraph
    // of each line start looked at; both forgotten at any change.
    struct Disposta {
        qsizetype inizio = 0;
        qsizetype fine = 0;
        bool aCapo = false; // a paragraph's, wrapped, or a single line's
        std::unique_ptr<QTextLayout> layout;
    };
    mutable std::vector<Disposta> m_disposte;
    mutable std::unordered_map<qsizetype, ModelloTesto::Paragrafo> m_paragrafi;
    // The layout the model last asked for to break a paragraph, kept to draw it with.
    mutable std::unique_ptr<QTextLayout> m_ultimaDisposta;
    QFontMetricsF m_metriche;
    QFont m_fontDisegno;
    qreal m_altezzaRiga = 1;
    static constexpr qreal passoTab = 80; // the distance between tab stops

    qsizetype m_evidenzaInizio = 0;
    qsizetype m_evidenzaFine = 0;
    const QColor m_coloreEvidenza{255, 230, 120};
    QString m_preedit;
    bool m_tabCambiaFuoco = true;

    QBasicTimer m_lampeggio;
    QBasicTimer m_triplo; // a press while it runs is a triple click
    QBasicTimer m_autoscorri; // scrolls while a selecting drag is held outside the view
    static constexpr int intervalloAutoscorri = 50;
    QPointF m_puntoMouse;
    QPoint m_puntoDoppio;
    QPoint puntoNelTesto(QPointF punto) const
    {
        return QPointF(punto.x(), punto.y() + primaRigaVisibile() * m_altezzaRiga).toPoint();
    }
    bool m_cursoreAcceso = true;
    QPoint m_puntoPremuto;
    bool m_forseTrascina = false;
    bool m_selezionaConMouse = false;
    bool m_spostatoQui = false;
    qsizetype m_posizioneRilascio = -1;
};

} // namespace puntilinea
