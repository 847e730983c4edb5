// The info window: the program's usage notes, near the top right corner of the screen.
#include "finestre/Vespo.h"

TFormVespo::TFormVespo(QWidget *principale)
    : FinestraAngolo({QStringLiteral("FormVespo"), tr("Info..."),
                      QStringLiteral(":/figure/vespo.bmp"), tr("Note sull'uso di Puntilinea"),
                      Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint},
                     posto, principale)
{
}
