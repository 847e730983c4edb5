// The Morse chart window: the code's history and its table, near the bottom left corner.
#include "finestre/Codice.h"

TCodiceForm::TCodiceForm(QWidget *principale)
    : FinestraAngolo({QStringLiteral("CodiceForm"), tr("Morse Code"),
                      QStringLiteral(":/figure/codice.bmp"), tr("Tabella del codice Morse"),
                      Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint},
                     posto, principale)
{
}
