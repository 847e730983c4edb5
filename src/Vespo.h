// The info window: the program's usage notes, near the top right corner of the screen.
#pragma once

#include "FinestraFigura.h"

class TFormVespo : public FinestraFigura
{
    Q_OBJECT

public:
    static constexpr QSize Dimensioni{549, 260}; // outer size on every showing

    explicit TFormVespo(QWidget *principale = nullptr);

    // Where the window goes on a screen: its right edge 50 pixels inside the screen's,
    // 50 pixels from the top; not kept on the screen.
    static QRect riquadro(const QRect &schermo);

protected:
    void FormShow() override;
};

extern TFormVespo *FormVespo;
