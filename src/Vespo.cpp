// The info window: the program's usage notes, near the top right corner of the screen.
#include "Vespo.h"

TFormVespo *FormVespo = nullptr;

TFormVespo::TFormVespo(QWidget *principale)
    : FinestraFigura({QStringLiteral("FormVespo"), QStringLiteral("Info..."),
                      QStringLiteral(":/figure/vespo.bmp"), QStringLiteral("Note sull'uso di Puntilinea"),
                      Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint},
                     principale)
{
}

QRect TFormVespo::riquadro(const QRect &schermo)
{
    return {schermo.left() + schermo.width() - Dimensioni.width() - 50, schermo.top() + 50,
            Dimensioni.width(), Dimensioni.height()};
}

void TFormVespo::FormShow()
{
    impostaRiquadroEsterno(riquadro(schermo()));
}
