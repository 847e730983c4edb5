// Windows-1252, the bytes the engine works on, and UTF-8, the terminal's encoding, both
// ways and a piece at a time.
#pragma once

#include "engine/Memoria.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace puntilinea {

// The encodings a text is read or written in. A file may also begin with the UTF-8
// byte-order mark, which a pane file keeps when it is written back.
enum class Codifica { Windows1252, Utf8, Utf8ConBom };

// One character of Windows-1252: the byte a character is stored as, or 0 when the code
// page cannot hold it; and the character a byte stands for. The five bytes the code page
// leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 controls of the same
// number, so every byte survives a round trip.
//   ByteWindows1252(U'€') == 0x80, ByteWindows1252(U'Ω') == 0, CarattereWindows1252(0xE8) == u'è'
unsigned char ByteWindows1252(char32_t carattere);
char16_t CarattereWindows1252(unsigned char byte);

// One character's UTF-8 at p, of which n bytes are at hand: its length, with the
// character in u; 0 when those bytes begin a character but do not finish it, -1 when
// they are no UTF-8 (overlong forms, surrogates and values past U+10FFFF included).
int SequenzaUtf8(const unsigned char *p, std::size_t n, char32_t &u);

// UTF-8 to Windows-1252 over the pieces of one input. A character Windows-1252 cannot
// hold becomes "?", neither letter nor digit, as in the window; bytes that are not UTF-8
// are an error, never a guess.
//   DaUtf8 d; d.converti("perch\xC3\xA9") == "perch\xE9"
class DaUtf8 {
public:
    // The Windows-1252 bytes of the piece, valid until the next call and while the
    // piece lives (a piece of ASCII alone is given back as it is). A character cut by
    // the piece's end is completed by the next piece. After bytes that are not UTF-8 it
    // gives what comes before them, and valido() turns false.
    std::string_view converti(std::string_view pezzo);
    // The end of the input: a character left incomplete is not UTF-8 either.
    void concludi();

    bool valido() const { return m_valido; }
    // Whether the bytes read so far end inside a character.
    bool inAttesa() const { return m_sospesi > 0; }
    // Counts as read `byte` bytes of whole characters that the caller decoded itself,
    // while no character was left open.
    void giaLetti(std::size_t byte) { m_letti += byte; }
    // Where the first byte that is no UTF-8 lies, counted from 0 at the input's start.
    std::uint64_t posizioneErrore() const { return m_errore; }

private:
    Spazio m_uscita;
    unsigned char m_sospeso[4] = {};
    std::size_t m_sospesi = 0;
    std::uint64_t m_letti = 0; // bytes of the input before the current piece
    std::uint64_t m_errore = 0;
    bool m_valido = true;
};

// The UTF-8 of Windows-1252 bytes, into `buffer`; the five bytes the code page leaves
// unassigned stand for the C1 controls of the same number, as in the window.
//   AUtf8("\xB7-", b) == "\xC2\xB7-"
std::string_view AUtf8(std::string_view byte, std::string &buffer);
std::string_view AUtf8(std::string_view byte, Spazio &buffer);

} // namespace puntilinea
