// Seeded English-like text: sentences of common words, numbers and punctuation, wrapped
// into lines of about 70 bytes, with an empty line between paragraphs.
#include "TestoInglese.h"

#include <array>
#include <random>
#include <string_view>

namespace {

// Sixty-four common words; since 64 divides 2^32, `scegli(parole.size())` picks each with equal
// chance.
constexpr std::array<std::string_view, 64> parole = {
    "the", "of", "and", "to", "a", "in", "is", "it", "you", "that", "he", "was", "for",
    "on", "are", "with", "as", "his", "they", "be", "at", "one", "have", "this", "from",
    "or", "had", "by", "word", "but", "what", "some", "we", "can", "out", "other", "were",
    "all", "there", "when", "up", "use", "your", "how", "said", "each", "she", "which",
    "their", "time", "will", "way", "about", "many", "then", "them", "would", "write",
    "like", "so", "these", "letter", "morning", "message"};

// A full stop is listed four times, so it ends four sentences in six.
constexpr std::string_view fineFrase = "....!?";
constexpr std::string_view pausa = ",,,;:";

} // namespace

std::string testoInglese(std::size_t lunghezza, std::uint32_t seme)
{
    std::mt19937 caso(seme);
    // A draw in [0, quanti) from the seeded generator, so the same seed gives the same bytes.
    const auto scegli = [&caso](std::size_t quanti) { return caso() % quanti; };

    std::string testo;
    // The loop can overshoot by one word, a CR LF pair or two and a mark, which the final resize
    // cuts.
    testo.reserve(lunghezza + 128);
    std::size_t inizioRiga = 0;
    bool maiuscola = true;
    while (testo.size() < lunghezza) {
        std::string parola;
        if (scegli(40) == 0)
            parola = std::to_string(scegli(3000)); // numbers and years
        else
            parola = parole[scegli(parole.size())];
        if (maiuscola || scegli(30) == 0)
            parola[0] = static_cast<char>(parola[0] - ('a' - 'A') * (parola[0] >= 'a'));
        maiuscola = false;

        // A word that would take the line past 70 bytes starts a new line instead, with no leading
        // space.
        if (testo.size() - inizioRiga + parola.size() > 70) {
            testo += "\r\n";
            if (scegli(8) == 0)
                testo += "\r\n"; // a paragraph ends
            inizioRiga = testo.size();
        } else if (testo.size() != inizioRiga) {
            testo += ' ';
        }
        testo += parola;

        const std::size_t segno = scegli(12);
        // One word in twelve ends a sentence and capitalises the next word; another one in twelve
        // takes a pause mark.
        if (segno == 0) {
            testo += fineFrase[scegli(fineFrase.size())];
            maiuscola = true;
        } else if (segno == 1) {
            testo += pausa[scegli(pausa.size())];
        }
    }
    // Exactly `lunghezza` bytes, which may end mid-word or between CR and LF; zero gives an empty
    // string.
    testo.resize(lunghezza);
    return testo;
}
