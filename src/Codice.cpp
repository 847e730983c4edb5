// The Morse chart window: the code's history and its table, near the bottom left corner.
#include "Codice.h"

// Global pointer to the chart window, which the main window's menu uses to show it.
TCodiceForm *CodiceForm = nullptr;

TCodiceForm::TCodiceForm(QWidget *principale)
    : FinestraFigura({QStringLiteral("CodiceForm"), QStringLiteral("Morse Code"),
                      QStringLiteral(":/figure/codice.bmp"), QStringLiteral("Tabella del codice Morse"),
                      Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint},
                     principale)
{
}

QRect TCodiceForm::riquadro(const QRect &schermo)
{
    // With a 1920×1080 screen at the origin this gives left 50, top 1080 − 452 − 50 = 578, and a
    // size of 476×452.
    return {schermo.left() + 50, schermo.top() + schermo.height() - Dimensioni.height() - 50,
            Dimensioni.width(), Dimensioni.height()};
}

void TCodiceForm::FormShow()
{
    // The outer rectangle is set, so both 50-pixel margins reach the frame's edges rather than the
    // client area's.
    impostaRiquadroEsterno(riquadro(schermo()));
}
