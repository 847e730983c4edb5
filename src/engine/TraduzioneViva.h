// Translation as you type: after each edit of one pane, the change to make to the other
// pane's translation, found by translating again only the stretch around the edit.
//
// Both directions are the translate commands' own: text to Morse is TraduciInMorse after
// AggiustaTesto of the text pane's bytes; Morse to text is TraduciInTesto after
// AggiustaMorse of the Morse pane's bytes as they stand (the typed pane is never
// rewritten); an empty Aggiustato gives an empty translation. Bytes are Windows-1252,
// lines joined by CR LF, as the panes give them to the engine.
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

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace puntilinea {

// An edit of a pane: `tolti` bytes from `posizione` on were replaced by `inseriti`.
struct Modifica {
    std::size_t posizione = 0;
    std::size_t tolti = 0;
    std::string_view inseriti;
};

// The change to make to a text: `tolti` bytes from `posizione` on become `inseriti`.
struct Sostituzione {
    std::size_t posizione = 0;
    std::size_t tolti = 0;
    std::string inseriti;

    void applicaA(std::string &testo) const { testo.replace(posizione, tolti, inseriti); }
};

class TraduzioneViva {
public:
    enum class Verso { InMorse, InTesto };

    explicit TraduzioneViva(Verso verso) : m_verso(verso) {}

    // The whole translation of `sorgente`, as the translate command would give it, and
    // the blocks kept for the edits that follow.
    std::string traduci(std::string_view sorgente);

    // `sorgente` is the source after the edit `modifica`; `destinazione` the translation
    // as it stands, that of the source before the edit. Gives the smallest change that
    // makes it the translation of `sorgente`.
    Sostituzione aggiorna(std::string_view sorgente, const Modifica &modifica, std::string_view destinazione);

    // The state of the stream between two bytes; equal states write equal translations
    // of equal rests of the source.
    struct Stato {
        unsigned char precedente = 0; // the source byte before
        bool iniziato = false;        // the first letter or character is written
        bool barra = false;           // to Morse: a "/" waits for one more byte
                                      // to text: the last byte of Aggiustato is "/"
        std::uint8_t token = 0;       // to text: signs in the open token, 6 for more
        std::uint8_t linee = 0;       // to text: its dashes, the first sign lowest
        bool operator==(const Stato &) const = default;
    };

    // Bytes of source a block starts with; a block may end up shorter or longer after
    // edits, and is cut again whenever the stream runs over it.
    static constexpr std::size_t bloccoPredefinito = 4096;
    void impostaBlocco(std::size_t byte) { m_blocco = byte; }

private:
    struct Blocco {
        std::size_t sorgente = 0; // its bytes of source
        std::size_t uscita = 0;   // the bytes of translation they write
        Stato inizio;             // the state before its first byte
    };

    // What only the end of the source writes.
    void fine(const Stato &stato, std::string &uscita) const;
    // Runs the stream over sorgente[da, a) from `stato`, cutting it into blocks appended
    // to `blocchi`; the translation is appended to `uscita`, or only counted without one.
    void blocchiDa(std::string_view sorgente, std::size_t da, std::size_t a, Stato &stato, std::string *uscita,
                   std::vector<Blocco> &blocchi) const;

    Verso m_verso;
    std::size_t m_blocco = bloccoPredefinito;
    std::vector<Blocco> m_blocchi;
    Stato m_finale; // the state after the whole source
};

} // namespace puntilinea
