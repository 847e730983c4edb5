// The byte loops of Cicli.h once more, a whole vector register of bytes at a time, and the
// choice among them. The loops of Cicli.h stay the plain path every processor runs; on
// x86-64 the same work is done with SSE2, which every such processor has, or with AVX2,
// chosen when the program starts if the processor has it. Where it has AVX-512's byte
// instructions as well (BW, VBMI, VBMI2), the tidying of text and of Morse, the Morse
// reader and the Morse pane's rebuilding take 64 bytes a step, and the other loops stay
// AVX2's. Every path gives the same bytes as the plain one; forza() picks one by hand, so
// that the tests and the fuzzer can hold each of them to the plain rules in turn.
#pragma once

#include "engine/Cicli.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace puntilinea::vettori {

enum class Via { Semplice, Sse2, Avx2, Avx512 };
inline constexpr Via tutteLeVie[] = {Via::Semplice, Via::Sse2, Via::Avx2, Via::Avx512};

// Whether this processor can run a path; the plain one it always can.
bool disponibile(Via via);
// The widest path this processor can run.
Via viaMigliore();
// The path in use: the widest the processor has, unless forza() chose another.
Via via();
// Uses `via` from now on, if this processor can run it; gives whether it can.
bool forza(Via via);
const char *nome(Via via);

// The loops of Cicli.h, with the same arguments and the same results. Each may store up
// to a vector's width (64 bytes with AVX-512) beyond what it writes, within the room its
// plain loop asks for.
char *aggiustaTesto(const unsigned char *in, std::size_t da, std::size_t a, unsigned char precedente,
                    std::size_t ultimo, char *o);
// The length of the Morse scriviMorse writes for [da, a).
std::uint64_t lunghezzaMorse(const unsigned char *in, std::size_t da, std::size_t a);
char *scriviMorse(const unsigned char *in, std::size_t da, std::size_t a, char *o);
// The same in UTF-8, giving as well the characters written: as many as the bytes
// scriviMorse writes.
char *scriviMorseUtf8(const unsigned char *in, std::size_t da, std::size_t a, char *o, std::uint64_t &caratteri);
char *aggiustaMorse(const unsigned char *in, std::size_t da, std::size_t a, unsigned char precedente,
                    unsigned &dopoBarra, char *o);
char *leggiTokens(const unsigned char *in, std::size_t da, std::size_t a, std::size_t &inizio, char *o);
// cicli::pannelloDa.
void pannelloDa(std::string_view aggiustato, std::string &pannello);

// How many bytes from p on, of the n there, are neither CR nor LF.
std::size_t senzaACapo(const unsigned char *p, std::size_t n);
// Whether every CR of the n bytes from p on is followed by an LF among them, and every LF
// follows a CR: line breaks that are already what the window reads them as.
bool soloCRLF(const unsigned char *p, std::size_t n);
// soloCRLF() and ascii() == n at once, in one pass: bytes that read the same in UTF-8 and
// in the window.
bool asciiSoloCRLF(const unsigned char *p, std::size_t n);
// How many of the n bytes from p on continue a UTF-8 character (10xxxxxx).
std::uint64_t seguiti(const unsigned char *p, std::size_t n);
// How many bytes from p on, of the n there, are ASCII.
std::size_t ascii(const unsigned char *p, std::size_t n);
// UTF-8 to Windows-1252 for as long as it is only ASCII and the two-byte characters
// U+00A0..U+00FF, which are their own byte; stops at the first character that is none of
// these (or not UTF-8, or cut by the end), which the caller then reads one at a time.
// Advances i and o past what it converted.
void daUtf8Breve(const unsigned char *in, std::size_t &i, std::size_t n, char *&o);
// aggiustaMorse on Morse in UTF-8, decoded in the same pass, for as many whole blocks of
// 64 bytes from i on as hold only signs, slashes and spaces (the middle dot as C2 B7):
// writes what aggiustaMorse writes for their Windows-1252 bytes, and stops before the
// first block holding anything else, for the caller to read through the decoder; never
// stops inside a character. `precedente` is the code page's byte before i. Advances i
// and o; gives the characters taken. The plain path takes nothing.
std::uint64_t aggiustaMorseUtf8(const unsigned char *in, std::size_t &i, std::size_t n, unsigned char precedente,
                                unsigned &dopoBarra, char *&o);

} // namespace puntilinea::vettori
