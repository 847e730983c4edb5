// Translation as you type: after each edit of one pane, the change to make to the other
// pane's translation, found by translating again only the stretch around the edit.
//
// Both directions are the translate commands' own: text to Morse is TraduciInMorse after
// AggiustaTesto of the text pane's bytes; Morse to text is TraduciInTesto after
// AggiustaMorse of the Morse pane's bytes as they stand (the typed pane is never
// rewritten); an empty Aggiustato gives an empty translation. The source comes either as
// those bytes (Windows-1252, lines joined by CR LF) or as the pane holds it: UTF-16,
// lines ending in '\n', read a run at a time, each unit taken as the pane gives it to the
// engine (a line end as CR LF, a character the code page lacks as one '?'). Positions
// are counted in the source's own units. The translation is Windows-1252 bytes; it has
// no line breaks, so each of its bytes is one unit of the other pane too.
//
// The translation runs as a stream over the source, a byte at a time, with a state of a
// few bytes (the byte before, a pending "/", an open token, whether the first letter is
// out). The source is cut into blocks, each with the state the stream has at its start
// and the length of what it writes. After an edit the stream runs again from the start
// of the block the edit falls in, until it is past the edit and its state agrees with
// the state kept at the start of one of the old blocks: from there on the old
// translation holds as it is. A keystroke thus costs a block or two, whatever the size
// of the text.
#pragma once

#include "engine/Motore.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace puntilinea {

// An edit of a pane: `tolti` units from `posizione` on were replaced by `messi` units.
struct Modifica {
    std::size_t posizione = 0;
    std::size_t tolti = 0;
    std::size_t messi = 0;
};

// The change to make to a text: `tolti` bytes from `posizione` on become `inseriti`.
struct Sostituzione {
    std::size_t posizione = 0;
    std::size_t tolti = 0;
    std::string inseriti;

    void applicaA(std::string &testo) const { testo.replace(posizione, tolti, inseriti); }
};

// A pane's text as it holds it: its length in UTF-16 units, and the contiguous run of
// units from a position on (empty only at the end).
struct TestoPannello16 {
    std::size_t lunghezza = 0;
    std::function<std::u16string_view(std::size_t posizione)> tratto;
};

class TraduzioneViva {
public:
    using Verso = puntilinea::Verso;

    explicit TraduzioneViva(Verso verso) : m_verso(verso) {}
    Verso verso() const { return m_verso; }

    // The whole translation of `sorgente`, as the translate command would give it, and
    // the blocks kept for the edits that follow.
    std::string traduci(std::string_view sorgente);
    std::string traduci(const TestoPannello16 &sorgente);

    // `sorgente` is the source after `modifica`; the translation as it stands is that of
    // the source before it, `destinazione`, or the bytes [da, a) of it that
    // `leggiDestinazione` gives. Gives the smallest change that makes it the translation
    // of `sorgente`.
    Sostituzione aggiorna(std::string_view sorgente, const Modifica &modifica, std::string_view destinazione);
    Sostituzione aggiorna(const TestoPannello16 &sorgente, const Modifica &modifica,
                          const std::function<std::string(std::size_t da, std::size_t a)> &leggiDestinazione,
                          std::size_t lunghezzaDestinazione);

    // Where the translation of the source unit at `posizione` lies in the target, as
    // [inizio, fine): the Morse of a letter without the "/ " before it, or the character
    // read from the Morse token the unit is part of (the token a break ends included);
    // an empty range where the unit writes nothing of its own.
    struct Tratto {
        std::size_t inizio = 0;
        std::size_t fine = 0;
    };
    Tratto corrispondente(std::string_view sorgente, std::size_t posizione) const;
    Tratto corrispondente(const TestoPannello16 &sorgente, std::size_t posizione) const;

    // The state of the stream between two source units; equal states write equal
    // translations of equal rests of the source.
    struct Stato {
        unsigned char precedente = 0; // the source byte before
        bool iniziato = false;        // the first letter or character is written
        bool barra = false;           // to Morse: a "/" waits for one more byte
                                      // to text: the last byte of Aggiustato is "/"
        std::uint8_t token = 0;       // to text: signs in the open token, 6 for more
        std::uint8_t linee = 0;       // to text: its dashes, the first sign lowest
        bool dopoAlto = false;        // UTF-16: the unit before is a high surrogate
        bool operator==(const Stato &) const = default;
    };

    // Units of source a block starts with; a block may end up shorter or longer after
    // edits, and is cut again whenever the stream runs over it.
    static constexpr std::size_t bloccoPredefinito = 4096;
    void impostaBlocco(std::size_t unita) { m_blocco = unita; }

private:
    struct Blocco {
        std::size_t sorgente = 0; // its units of source
        std::size_t uscita = 0;   // the bytes of translation they write
        Stato inizio;             // the state before its first unit
    };

    template <typename Sorgente>
    std::string traduciDa(const Sorgente &sorgente);
    template <typename Sorgente>
    Sostituzione aggiornaDa(const Sorgente &sorgente, const Modifica &modifica,
                            const std::function<std::string(std::size_t, std::size_t)> &leggiDestinazione,
                            std::size_t lunghezzaDestinazione);
    template <typename Sorgente>
    Tratto corrispondenteDa(const Sorgente &sorgente, std::size_t posizione) const;
    // Runs the stream over the source units [da, a) from `stato`, cutting it into blocks
    // appended to `blocchi`; the translation is appended to `uscita`, or only counted
    // without one.
    template <typename Sorgente>
    void blocchiDa(const Sorgente &sorgente, std::size_t da, std::size_t a, Stato &stato, std::string *uscita,
                   std::vector<Blocco> &blocchi) const;

    Verso m_verso;
    std::size_t m_blocco = bloccoPredefinito;
    std::vector<Blocco> m_blocchi;
    Stato m_finale; // the state after the whole source
};

} // namespace puntilinea
