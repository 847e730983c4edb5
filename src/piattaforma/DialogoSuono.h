// "Impostazioni suono": the speeds, tone and volume of the Morse sound, and where they
// are kept between runs.
#pragma once

#include "engine/Suono.h"

#include <QDialog>

class QSpinBox;

namespace puntilinea {

// The sound settings as the program keeps them: each within the range the dialog offers.
puntilinea::ImpostazioniSuono LeggiImpostazioniSuono();
void ScriviImpostazioniSuono(const puntilinea::ImpostazioniSuono &impostazioni);

class DialogoSuono final : public QDialog {
    Q_OBJECT

public:
    explicit DialogoSuono(QWidget *parent = nullptr);

    void impostaValori(const puntilinea::ImpostazioniSuono &impostazioni);
    // What the fields hold; an overall speed equal to the character speed is given as 0,
    // "the same", so it keeps following the character speed when that changes later.
    puntilinea::ImpostazioniSuono valori() const;

    QSpinBox *SpinWpm = nullptr;
    QSpinBox *SpinComplessiva = nullptr;
    QSpinBox *SpinTono = nullptr;
    QSpinBox *SpinVolume = nullptr;

private:
    void wpmCambiata(int wpm);
};

} // namespace puntilinea
