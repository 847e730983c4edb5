// The Morse chart window: the code's history and its table, near the bottom left corner.
#pragma once

#include "FinestraFigura.h"

class TCodiceForm : public FinestraFigura
{
    Q_OBJECT

public:
    static constexpr QSize Dimensioni{476, 452}; // outer size on every showing

    explicit TCodiceForm(QWidget *principale = nullptr);

    // Where the window goes on a screen: 50 pixels from the left, its bottom edge 50
    // pixels above the screen's; not kept on the screen.
    static QRect riquadro(const QRect &schermo);

protected:
    void FormShow() override;
};

extern TCodiceForm *CodiceForm;
