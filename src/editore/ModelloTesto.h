// The editor's model, apart from any widget: the text in its piece table, the undo
// history with the way edits join into one step, and the index of where each screen
// line starts, wrapped greedily from the advances the widget measures and kept up to
// date around each edit. It needs Qt Core only, so it is tested and fuzzed on its own.
#pragma once

#include "editore/TestoAPezzi.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace puntilinea {

class ModelloTesto {
public:
    // How an edit joins the undo history, as the desktop's fields group their steps.
    // Those fields join an edit to the step before it only where both are single edits
    // (typing with no selection and no line break, Backspace or Delete of a character)
    // or where typing follows a larger step that ended by inserting text; and then only
    // if the text meets where the step left off both in the document and in their
    // append-only store of every character ever inserted. That store is followed here
    // (see m_memoria), so that runs join and break where theirs do.
    enum class Tipo {
        Semplice,    // a step of its own (Enter, a cut, a drop); typing may extend its text
        Battitura,   // typing: extends the step before it if it ends where this begins
        Accoglie,    // a paste: a step of its own, which typing may extend
        Cancellazione, // Backspace or Delete of one character: a run of them is one step
        Composizione,  // an input method's text: as a paste, though stored as typing is
    };

    ModelloTesto();

    const TestoAPezzi &testo() const { return m_testo; }
    qsizetype lunghezza() const { return m_testo.lunghezza(); }
    // Starts over from `testo` (normalised already), forgetting undo.
    void imposta(const QString &testo);
    // The text as it is now, for another thread to read while this one goes on editing.
    // The copy shares the buffers, which no edit writes into while they are shared (typing
    // then opens a buffer of its own), and copies only the list of pieces: its cost is the
    // number of pieces, never the length of the text.
    TestoAPezzi istantanea() const { return m_testo; }

    // Replaces [inizio, fine) with `nuovo` (normalised already) as one step, or as part of
    // the one before; the cursor and anchor are those to put back on undoing it. False
    // if nothing changed.
    bool modifica(qsizetype inizio, qsizetype fine, const QString &nuovo, Tipo tipo, qsizetype cursorePrima,
                  qsizetype ancoraPrima, bool conIlPrecedente = false);
    // Replaces [inizio, fine) with `nuovo` (normalised already) as the program does it, not
    // the person: no step to undo, and the history, which no longer fits the text, is
    // forgotten.
    void cambiaSenzaStoria(qsizetype inizio, qsizetype fine, const QString &nuovo);
    // Undoes or redoes a step; the cursor and anchor it leaves, or nothing to do.
    struct Cursore {
        qsizetype cursore = 0;
        qsizetype ancora = 0;
    };
    std::optional<Cursore> annulla();
    std::optional<Cursore> ripeti();
    bool puoAnnullare() const { return !m_annullabili.empty(); }
    bool puoRipetere() const { return !m_ripetibili.empty(); }
    // Typing after this starts a step of its own.
    void chiudiPasso() { m_unibile = false; }

    // Told of every change to the text, before and after it is made.
    std::function<void(qsizetype posizione, qsizetype tolti)> primaDelCambio;
    std::function<void(qsizetype posizione, qsizetype tolti, qsizetype messi)> dopoIlCambio;

    // --- Wrapping -----------------------------------------------------------------------
    // Widths in 1/64 px: a character of the Basic Multilingual Plane, and one beyond it
    // from its two halves. Neither is asked for '\n' or a lone half.
    struct Misure {
        std::function<qint32(char16_t)> carattere;
        std::function<qint32(char16_t, char16_t)> coppia;
        // A paragraph that needs a real text layout (right-to-left text, marks, complex
        // scripts, emoji) is broken into lines by it: the starts of its lines after the
        // first, from 0, at the width given in 1/64 px. Without it, such a paragraph is
        // wrapped from the advances like any other.
        std::function<std::vector<qsizetype>(const QString &paragrafo, qint64 larghezza)> righe;
    };
    void impostaMisure(Misure misure);
    // The width lines wrap at, and the distance between tab stops, both in 1/64 px.
    void impostaLarghezza(qint64 utile, qint64 tabulazione);
    qint64 larghezza() const { return m_utile; }
    qint32 avanzo64(char16_t carattere) const;

    // Whether a character can only be drawn, measured and broken right by a text layout:
    // a mark, a format character, a right-to-left letter, any script beyond the simple
    // alphabets, and everything beyond U+FFFF.
    static bool complesso(char16_t carattere);
    // The paragraph around `posizione` (its '\n' excluded), and whether it is laid out by
    // Misure::righe: it holds a complex character and is no longer than the limit; a
    // longer one (a book on one line) is wrapped from the advances, still never inside a
    // grapheme cluster.
    struct Paragrafo {
        qsizetype inizio = 0;
        qsizetype fine = 0;
        bool disposto = false;
    };
    Paragrafo paragrafo(qsizetype posizione) const;
    void impostaLimiteDisposizione(qsizetype limite);
    qsizetype limiteDisposizione() const { return m_limiteDisposizione; }

    // Laying a paragraph out costs what its fonts cost: a line of colour emoji takes
    // milliseconds, since each of its glyphs is read from the font again for every layout.
    // So, lazily (the default), a paragraph Misure::righe breaks is wrapped from the
    // advances until it is asked for by disponi() (when it is shown, or the cursor gets to
    // it), and only then broken by its layout, its lines in the index put right. Eagerly,
    // every such paragraph is laid out as the index is built.
    void impostaPigro(bool pigro);
    bool pigro() const { return m_pigro; }
    // Lays out the paragraph around `posizione`, if it is one a layout breaks and it was
    // wrapped from the advances so far; true if it was, and then the lines from its start
    // on may have moved.
    bool disponi(qsizetype posizione);
    // Whether the lines of the paragraph starting at `inizio` are its layout's, not an
    // estimate (always, eagerly).
    bool disposto(qsizetype inizio) const;

    bool indiceValido() const { return m_indiceValido; }
    void invalidaIndice() { m_indiceValido = false; }
    // Where each screen line starts, built if stale.
    const std::vector<qsizetype> &indice() const;
    // The whole layout again from scratch, ignoring what is known.
    std::vector<qsizetype> avvolgiDaCapo() const;

private:
    // The last edit a step made, as the desktop's fields record it: text inserted or
    // removed at a place in the document and in their store, or something nothing joins
    // (a line break made or taken).
    enum class Ultima : std::uint8_t { Altro, Inserito, Tolto };
    struct Passo {
        qsizetype posizione = 0;
        TestoAPezzi::Pezzi tolti;
        TestoAPezzi::Pezzi messi;
        qsizetype cursorePrima = 0;
        qsizetype ancoraPrima = 0;
        bool conIlPrecedente = false; // undone together with the step before it
        bool composto = false;        // several edits at once: only typing may join it
        Ultima ultima = Ultima::Altro;
        qsizetype ultimaPosizione = 0; // of the last edit, in the text
        qsizetype ultimaLunghezza = 0;
        qint64 ultimoIndirizzo = 0; // of the last edit, in the store
    };
    // Where a run of the text lies in that store: `lunghezza` characters from `indirizzo`.
    struct Registro {
        qsizetype inizio = 0; // in its buffer
        qsizetype lunghezza = 0;
        qint64 indirizzo = 0;
    };
    // Stores `testo` in the piece table and notes where it lies in the fields' store;
    // `separatiInFondo`: their line breaks go after the text there, as typed text's do.
    TestoAPezzi::Pezzo aggiungi(const QString &testo, bool separatiInFondo);
    // The store's address of each run of [inizio, fine) that lies together there, line
    // breaks each a run of their own (indirizzo -1).
    std::vector<Registro> indirizzi(qsizetype inizio, qsizetype fine) const;
    // Whether typing or a deletion at a place joins `ultimo`, as the fields decide it.
    static bool unisceInserimento(const Passo &ultimo, qsizetype posizione, qint64 indirizzo);

    void applica(qsizetype posizione, qsizetype togliere, const TestoAPezzi::Pezzi &mettere);
    void riavvolgiDopo(qsizetype posizione, qsizetype tolti, qsizetype messi);
    template <typename F>
    void avvolgi(qsizetype da, F &&nuovaRiga) const;
    bool soloSpazi(qsizetype da, qsizetype a) const;
    // The start of the paragraph holding `posizione`, or -1 if it lies further back than
    // the limit of a laid-out paragraph.
    qsizetype inizioParagrafoVicino(qsizetype posizione) const;
    // The last grapheme cluster boundary in (dopo, posizione], or -1.
    qsizetype confinePrima(qsizetype dopo, qsizetype posizione) const;
    qint64 larghezzaTra(qsizetype da, qsizetype a) const;
    qint32 avanzoCoppia(char16_t alta, char16_t bassa) const;
    // The starts of the paragraphs laid out moved, or forgotten, by a change.
    void spostaDisposti(qsizetype posizione, qsizetype tolti, qsizetype messi);

    TestoAPezzi m_testo;
    std::vector<Passo> m_annullabili;
    std::vector<Passo> m_ripetibili;
    bool m_unibile = false; // the last step may still be joined
    // The desktop's fields keep every character ever inserted in one store that only
    // grows; two edits join only if their text lies together there too. Its size, and
    // for each of our buffers where its stored runs lie in it.
    qint64 m_memoria = 0;
    std::vector<std::vector<Registro>> m_registri;

    Misure m_misure;
    // Each character's advance, -1 until first asked for.
    mutable std::vector<qint32> m_avanzi;
    // The advances of characters beyond U+FFFF met so far, by code point: measuring one
    // may cost as much as a layout.
    mutable std::unordered_map<char32_t, qint32> m_avanziCoppie;
    bool m_pigro = true;
    std::vector<qsizetype> m_disposti; // sorted starts of the paragraphs laid out, when lazy
    qint64 m_utile = qint64(INT_MAX) * 64;
    qint64 m_tabulazione = 80 * 64;
    mutable std::vector<qsizetype> m_inizi;
    mutable bool m_indiceValido = false;
    qsizetype m_limiteDisposizione = 16 * 1024;
};

} // namespace puntilinea
