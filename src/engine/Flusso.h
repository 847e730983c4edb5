// Translation of an input that arrives in pieces, for the command-line converter: the
// rules of Motore, with whatever a piece boundary cuts (a doubled letter, a run of
// separators, an open Morse token, a CR apart from its LF) carried to the next piece,
// so that the output never depends on where the input was split.
//
// A piece holds a file's bytes as read; they are taken as the window opens a file,
// every line break as CR LF. A zero byte is the caller's to refuse before: here it is
// one more byte. For any split of a file's bytes B without a zero byte, the pieces'
// outputs joined are the whole translation of TestoDaFile(B):
//   FlussoMorse     Tradotto after AggiustaTesto and TraduciInMorse
//   FlussoTesto     Tradotto after AggiustaMorse and TraduciInTesto
//   FlussoAggiusta  the Morse pane that AggiustaMorse gives back
// and, as in the window, nothing at all when Aggiustato stays empty. The output comes in
// Windows-1252 bytes like those, or in their UTF-8; the input may come in UTF-8 too,
// read through the decoder, which the Morse readers mostly do without.
#pragma once

#include "engine/Codifica.h"
#include "engine/Memoria.h"
#include "engine/Tabelle.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace puntilinea {

class Flusso {
public:
    explicit Flusso(Codifica uscita) : m_codifica(uscita) {}
    virtual ~Flusso() = default;

    // The output for one more piece; valid until the next call.
    //   FlussoMorse f(Codifica::Utf8); f.traduci("AB C") == "·-/ -···// -·-·"
    std::string_view traduci(std::string_view pezzo);
    // The same for a piece of input in UTF-8, read through `decodifica`: the output
    // traduci(decodifica.converti(pezzo)) gives, with the decoder left as that leaves it
    // (check valido() after each piece, and call its concludi() at the end).
    std::string_view traduci(std::string_view pezzo, DaUtf8 &decodifica);
    // What only the end of the input decides (a final token, a final space).
    std::string_view concludi();

    // traduci() in two steps, so that reading and writing may run on two threads. The
    // first step takes the pieces in order (through `decodifica` when it is given, as
    // the second traduci() does) and leaves each one's intermediate bytes in a buffer of
    // the caller's, from `margine` on, giving their end, or `niente` when the piece gave
    // nothing to go on with. The second step takes those buffers in the same order, each
    // as the first left it, and gives what traduci() gives for the piece; it may write
    // into the margin. Each step keeps a state of its own, so the first may run any
    // number of pieces ahead of the second; concludi() comes after both.
    static constexpr std::size_t margine = 16;
    static constexpr std::size_t niente = static_cast<std::size_t>(-1);
    std::size_t primoPasso(std::string_view pezzo, DaUtf8 *decodifica, Spazio &verso);
    std::string_view secondoPasso(char *verso, std::size_t fine);

    // Cutting the input so that two translators may take its two sides at once: one reads
    // the first side as usual, the other, after dopoTaglio(), only what follows the cut.
    // taglio() gives the first place in `finestra` (some bytes of the input, as read)
    // where a cut may fall, counted from the window's start, or `niente`. A cut falls only
    // where all a translator carries past it is known without reading what came before,
    // so the two sides' outputs joined are the output of the whole. In UTF-8 the second
    // side has a DaUtf8 of its own, counting from the cut with giaLetti(): a cut never
    // falls inside a character. A translator that carries more has no such place.
    virtual std::size_t taglio(std::string_view finestra) const;
    // Makes this translator one that has read the input up to a cut; its counts go on.
    // Here, what every translator carries: the line breaks.
    virtual void dopoTaglio();

    // Characters of the text read so far, each line break as CR LF, and characters
    // written (not bytes, in UTF-8): 64-bit, for inputs of any size.
    std::uint64_t letti() const { return m_letti; }
    std::uint64_t scritti() const { return m_scritti; }

protected:
    // The two steps: the intermediate bytes of one piece of input written into `verso`
    // from `margine` on, their end given, or `niente`; and the output, in the output's
    // encoding, for the n intermediate bytes at `intermedio` (the margin before them is
    // free to use).
    virtual std::size_t intermedio(std::string_view pezzo, DaUtf8 *decodifica, Spazio &verso) = 0;
    virtual std::string_view daIntermedio(char *intermedio, std::size_t n) = 0;
    virtual std::string_view concludiRighe() = 0;
    // The characters in what traduciRighe() last gave: in UTF-8, those of its bytes that
    // begin one, unless the translator knows the count from its own work.
    virtual std::uint64_t caratteriScritti(std::string_view scritto) const;

    // A piece's bytes with every line break made CR LF, counted as read.
    std::string_view righe(std::string_view pezzo);
    // Counts what a piece wrote, and gives it back.
    std::string_view scritto(std::string_view uscita);
    // The input read without righe(): `caratteri` characters with no line break in them.
    void contaLetti(std::uint64_t caratteri);

    // Gives m_uscita's start, with room for n bytes.
    char *uscita(std::size_t n);
    // Windows-1252 bytes in the output's encoding.
    std::string_view inCodifica(std::string_view byte);
    // The first n bytes of m_uscita when they are all ASCII, the same in every encoding.
    std::string_view ascii(std::size_t n) const;

    const Codifica m_codifica;
    Spazio m_uscita;

private:
    Spazio m_intermedio; // for traduci(), which takes both steps at once
    Spazio m_utf8;
    Spazio m_righe;
    bool m_dopoCR = false; // the last byte read is a CR: an LF right after it is its pair
    std::uint64_t m_letti = 0;
    std::uint64_t m_scritti = 0;
};

// Text to Morse.
class FlussoMorse final : public Flusso {
public:
    explicit FlussoMorse(Codifica uscita = Codifica::Windows1252) : Flusso(uscita) {}

    // Right after a space that follows an ASCII character with a code, all the text
    // before tells what comes next is that a letter was written, so the next one comes
    // with "/ ", and that a "/" is owed if more text follows; the byte before is a space.
    std::size_t taglio(std::string_view finestra) const override;
    void dopoTaglio() override;

protected:
    // Its intermediate bytes are the text's Aggiustato.
    std::size_t intermedio(std::string_view pezzo, DaUtf8 *decodifica, Spazio &verso) override;
    std::string_view daIntermedio(char *aggiustato, std::size_t n) override;
    std::string_view concludiRighe() override;
    std::uint64_t caratteriScritti(std::string_view scritto) const override;

private:
    // The first step's.
    unsigned char m_precedente = 0; // the text byte before the piece; 0 is no letter
    bool m_barraInSospeso = false;  // a "/" kept unless its separator is the last byte
    // The second step's.
    bool m_iniziato = false;        // the first letter, written without "/ ", is out
    std::uint64_t m_caratteri = 0;  // characters in the last piece's Morse
};

// What FlussoTesto and FlussoAggiusta share: Morse pane bytes into Aggiustato's bytes.
// Morse in UTF-8 is tidied straight from its bytes wherever the vectors can.
class FlussoDaMorse : public Flusso {
protected:
    using Flusso::Flusso;

    // Makes the tidying as it stands right after a "/" of the pane.
    void dopoBarra();

    // Its intermediate bytes are the piece's Aggiustato.
    std::size_t intermedio(std::string_view pezzo, DaUtf8 *decodifica, Spazio &verso) final;

private:
    // Appends the Aggiustato of `righe` to `verso` from `da` on; returns its new end.
    std::size_t aggiusta(std::string_view righe, Spazio &verso, std::size_t da);

    unsigned char m_precedente = 0; // the pane byte before the piece
    unsigned m_dopoBarra = 0;       // the last byte appended is "/"
};

// Morse to text.
class FlussoTesto final : public FlussoDaMorse {
public:
    explicit FlussoTesto(Codifica uscita = Codifica::Windows1252) : FlussoDaMorse(uscita) {}

    // Right after a "/" of the pane, Aggiustato has just ended a token with a "/": no
    // token is open, the last byte appended is "/", and having appended one the
    // translation has written its first character. The UTF-8 reader is between two
    // characters too, as "/" is one of its own.
    std::size_t taglio(std::string_view finestra) const override;
    void dopoTaglio() override;

protected:
    std::string_view daIntermedio(char *aggiustato, std::size_t n) override;
    std::string_view concludiRighe() override;

private:
    // The open token's bytes, put back before the next piece's Aggiustato; one too long
    // for any letter keeps only its first signs, enough to stay as unreadable as the whole.
    static constexpr std::size_t tokenTenuto = tabelle::segniMassimi + 1;
    static_assert(tokenTenuto <= margine);
    char m_tenuto[tokenTenuto] = {};
    std::size_t m_token = 0;
    bool m_iniziato = false; // the first character, written as a capital, is out
};

// Morse to the Morse pane in the program's own layout.
class FlussoAggiusta final : public FlussoDaMorse {
public:
    explicit FlussoAggiusta(Codifica uscita = Codifica::Windows1252) : FlussoDaMorse(uscita) {}

protected:
    std::string_view daIntermedio(char *aggiustato, std::size_t n) override;
    std::string_view concludiRighe() override;

private:
    std::string m_pannello;
    bool m_spazioInSospeso = false; // a run of "/" has ended the output so far
};

} // namespace puntilinea
