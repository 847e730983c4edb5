// The Morse chart window: the code's history and its table, near the bottom left corner.
#pragma once

#include "finestre/FinestraFigura.h"

class TCodiceForm : public puntilinea::FinestraAngolo
{
    Q_OBJECT

public:
    static constexpr Posto posto{{476, 452}, Qt::BottomLeftCorner};

    explicit TCodiceForm(QWidget *principale = nullptr);

    // Where the window goes on a screen: 50 pixels from the left, its bottom edge 50
    // pixels above the screen's.
    static QRect riquadro(const QRect &schermo) { return FinestraAngolo::riquadro(schermo, posto); }
};
