// The info window: the program's usage notes, near the top right corner of the screen.
#pragma once

#include "finestre/FinestraFigura.h"

class TFormVespo : public puntilinea::FinestraAngolo
{
    Q_OBJECT

public:
    static constexpr Posto posto{{549, 260}, Qt::TopRightCorner};

    explicit TFormVespo(QWidget *principale = nullptr);

    // Where the window goes on a screen: its right edge 50 pixels inside the screen's,
    // 50 pixels from the top.
    static QRect riquadro(const QRect &schermo) { return puntilinea::FinestraAngolo::riquadro(schermo, posto); }
};
