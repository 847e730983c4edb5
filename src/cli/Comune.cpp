/*
 * Holds the helpers the commands share: messages with numbered placeholders, system error text in
 * the C locale, complete writes to a descriptor, names escaped for a terminal, and the input loop.
 * leggiIngresso opens the path or takes standard input, offers the descriptor to daFile, then
 * reads pieces of pezzo bytes. Each piece is cut at a zero byte and handed to consuma, with the
 * UTF-8 decoder when that is the encoding, and the decoder is checked after each piece. Before any
 * input error is written, svuota is called so the output before the fault goes out first. concludi
 * runs only once the input has ended cleanly.
 */
#include "cli/Comune.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <locale.h>
#include <unistd.h>

namespace puntilinea::cli {

// Each %d, with d from 1 to the number of values, is replaced by that value, and any other % is
// copied as it is. For "%2 di %1" with {"a", "b"} the result is "b di a". With two values, "%3"
// stays "%3". Only one digit is read, so %10 is value 1 followed by 0.
std::string formato(std::string_view modello, std::initializer_list<std::string_view> valori)
{
    std::string risultato;
    for (std::size_t i = 0; i < modello.size(); ++i) {
        if (modello[i] == '%' && i + 1 < modello.size() && modello[i + 1] >= '1'
            && static_cast<std::size_t>(modello[i + 1] - '1') < valori.size()) {
            risultato += valori.begin()[modello[i + 1] - '1'];
            ++i;
        } else {
            risultato += modello[i];
        }
    }
    return risultato;
}

std::string erroreDiSistema(int codice)
{
    // Made once and kept for the program's life. strerror_l with the C locale gives the same text
    // whatever language the user has set.
    static const locale_t localeC = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    return ::strerror_l(codice, localeC);
}

bool scriviTutto(int fd, std::string_view dati)
{
    // An empty view makes no system call and returns true. A short write only advances the view,
    // and EINTR retries the same bytes, so a false return leaves errno from the failing write.
    while (!dati.empty()) {
        const ssize_t scritti = ::write(fd, dati.data(), dati.size());
        if (scritti < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        dati.remove_prefix(static_cast<std::size_t>(scritti));
    }
    return true;
}

void scriviErrore(const std::string &messaggio)
{
    // The message and its newline go out through one write loop, and a failure to write to
    // standard error is ignored.
    scriviTutto(STDERR_FILENO, messaggio + "\n");
}

std::string perTerminale(std::string_view nome)
{
    std::string sicuro;
    for (std::size_t i = 0; i < nome.size(); ++i) {
        const auto b = static_cast<unsigned char>(nome[i]);
        // A C1 control is two bytes in UTF-8: C2 followed by 80 to 9F. It is shown by its second
        // byte, so C2 9B becomes \x9B, and i moves past both bytes. A C2 at the end of the name,
        // or before any other byte, is copied unchanged.
        const bool c1 = b == 0xC2 && i + 1 < nome.size() && static_cast<unsigned char>(nome[i + 1]) >= 0x80
                        && static_cast<unsigned char>(nome[i + 1]) <= 0x9F;
        // "a\nb" becomes a\x0Ab and DEL becomes \x7F. Other bytes of 0x80 and above pass through,
        // so UTF-8 letters survive.
        if (b < 0x20 || b == 0x7F || c1) {
            const unsigned char mostrato = c1 ? static_cast<unsigned char>(nome[++i]) : b;
            char esadecimale[5];
            // Five bytes hold the four characters of \xHH and the terminating null.
            std::snprintf(esadecimale, sizeof esadecimale, "\\x%02X", mostrato);
            sicuro += esadecimale;
        } else if (b == '\\') {
            sicuro += "\\\\";
        } else {
            sicuro += static_cast<char>(b);
        }
    }
    return sicuro;
}

std::optional<Uscita> scriviUscita(std::string_view dati)
{
    if (scriviTutto(STDOUT_FILENO, dati))
        return std::nullopt;
    if (errno == EPIPE)
        return Uscita{0};
    // Every failure other than EPIPE is reported and ends the program with status 1.
    scriviErrore(formato(_("Impossibile scrivere il risultato: %1."), {erroreDiSistema(errno)}));
    return Uscita{1};
}

void erroreUtf8(std::uint64_t posizione)
{
    scriviErrore(formato(_("L'ingresso non è UTF-8 valido al byte %1; prova --encoding windows-1252."),
                         {std::to_string(posizione)}));
}

void erroreZero(std::uint64_t posizione)
{
    scriviErrore(formato(_("L'ingresso ha un byte zero al byte %1; non è un file di testo."), {std::to_string(posizione)}));
}

void erroreLettura(const Argomenti &a, int codice)
{
    // Standard input is named as such, while a file's path is escaped by perTerminale before it is
    // shown.
    scriviErrore(a.percorso == "-"
                     ? formato(_("Impossibile leggere lo standard input: %1."), {erroreDiSistema(codice)})
                     : formato(_("Impossibile leggere il file %1: %2."), {perTerminale(a.percorso), erroreDiSistema(codice)}));
}

int leggiIngresso(const Argomenti &a, const Consuma &consuma, const Passo &concludi, const Passo &svuota,
                  const DaFile &daFile)
{
    const bool daStandardInput = a.percorso == "-";
    int fd = STDIN_FILENO;
    if (!daStandardInput) {
        fd = ::open(a.percorso.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            scriviErrore(formato(_("Impossibile aprire il file %1: %2."), {perTerminale(a.percorso), erroreDiSistema(errno)}));
            return 1;
        }
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL); // a hint only
    }
    // daFile sees the descriptor before any byte is read from it. If it returns nothing, the loop
    // below reads from the same descriptor.
    if (daFile)
        if (const std::optional<int> codice = daFile(fd))
            return *codice;

    const bool utf8 = a.codifica == Codifica::Utf8;
    puntilinea::DaUtf8 decodifica;
    // Never zeroed: read() fills all that is looked at, and zeroing 128 KiB shows in the
    // start-up of a run on a short input.
    const std::unique_ptr<char[]> letto(new char[pezzo]);
    std::uint64_t posizione = 0; // bytes of the input before the current piece

    // An input error is told after the output before it.
    const auto scritto = [&]() -> std::optional<Uscita> { return svuota ? svuota() : std::nullopt; };
    // Serves both a fault in the middle of the input and one at its end. Pending output is flushed
    // first, and a failure of that flush wins over the encoding message.
    const auto erroreCodifica = [&] {
        if (const std::optional<Uscita> uscita = scritto())
            return uscita->codice;
        erroreUtf8(decodifica.posizioneErrore());
        return 1;
    };

    for (;;) {
        const ssize_t n = ::read(fd, letto.get(), pezzo);
        // An interrupted read is retried with the same buffer.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Copied before scritto(), whose writes may change errno.
            const int codice = errno;
            if (const std::optional<Uscita> uscita = scritto())
                return uscita->codice;
            erroreLettura(a, codice);
            return 1;
        }
        if (n == 0)
            break;

        // A text file holds no zero byte: one is an error, what comes before it is
        // still translated, and nothing after it.
        std::string_view grezzo(letto.get(), static_cast<std::size_t>(n));
        // Only the bytes before the first zero are passed on; the rest of the piece is never
        // translated.
        const auto *zero = static_cast<const char *>(std::memchr(grezzo.data(), '\0', grezzo.size()));
        if (zero)
            grezzo = grezzo.substr(0, static_cast<std::size_t>(zero - grezzo.data()));

        // Windows-1252 pieces get a null decoder. The same decoder object is passed for every
        // UTF-8 piece, so whatever it holds between reads carries over.
        const std::optional<Uscita> errore = consuma(grezzo, utf8 ? &decodifica : nullptr);
        if (utf8 && zero)
            decodifica.concludi(); // the zero byte may cut a character short
        // A failure in consuma, such as a failed write, ends the run before any encoding or
        // zero-byte message.
        if (errore)
            return errore->codice;
        if (!decodifica.valido())
            return erroreCodifica();
        if (zero) {
            if (const std::optional<Uscita> uscita = scritto())
                return uscita->codice;
            // Gives the zero's offset in the whole input. With 262144 bytes in earlier pieces and
            // the zero at offset 10 of this piece, the message names byte 262154.
            erroreZero(posizione + grezzo.size());
            return 1;
        }
        // The whole read count is added only for a piece without a zero byte, since a piece with
        // one has already returned.
        posizione += static_cast<std::size_t>(n);
    }
    // concludi at the real end catches an input that stops partway through a character.
    if (utf8) {
        decodifica.concludi();
        if (!decodifica.valido())
            return erroreCodifica();
    }
    // Reached only when all input was read without a fault. A status from concludi replaces 0.
    if (const std::optional<Uscita> errore = concludi())
        return errore->codice;
    return 0;
}

} // namespace puntilinea::cli
