// What an envelope shows at a glance, before any letter: its noise floor and signal
// level, the length of its dot; and the two tools these guesses and the letters' centres
// share, a quantile and a split into two clusters.
#pragma once

#include <cstddef>
#include <vector>

namespace puntilinea {

// The noise floor (the mean envelope without a tone) and the signal level (the
// envelope with one).
struct Livelli {
    double rumore = 0;
    double segnale = 0;
    // Guessed from an envelope: first from its quiet samples (a noise envelope's mean is
    // 1/0.605 of its lower quartile) and its loudest few hundredths, then as the means of
    // what lies below and above halfway between the two.
    static Livelli da(const std::vector<double> &inviluppo);
};

// The length of a dot, in envelope samples, from the marks of an envelope: the shorter
// of two clusters of mark lengths, or of one, a dash's third when the spaces show it is
// made of dashes. Marks and spaces shorter than two fifths of the dot guessed are noise.
double StimaPunto(const std::vector<double> &inviluppo, const Livelli &livelli, double fe, double ipotesi);

// The value below which a share `q` of `valori` lies; 0 for none.
double quantile(std::vector<double> valori, double q);

// Two clusters of logarithms: the split of the sorted values with the least spread
// within each. The means of the two, their spread, and the size of the lower one.
struct DueGruppi {
    double basso = 0, alto = 0, spread = 0;
    std::size_t nBasso = 0;
};
DueGruppi dividi(std::vector<double> logaritmi);

} // namespace puntilinea
