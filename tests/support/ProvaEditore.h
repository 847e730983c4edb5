// The editor as its tests set it up: the panes' fixed font at a size, and an editor shown
// at a width with a text, focused.
#pragma once

#include "editore/Editore.h"

#include <QFont>

#include <memory>

namespace puntilinea {

// Kerning off, as the editor lays text out, so that a field compared with it measures
// the same.
inline QFont fontPannello(int punti)
{
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(punti);
    font.setKerning(false);
    return font;
}

inline std::unique_ptr<Editore> nuovoEditore(const QString &testo = QString(), int larghezza = 300, int punti = 10)
{
    auto editore = std::make_unique<Editore>();
    editore->setFont(fontPannello(punti));
    editore->resize(larghezza, 200);
    editore->impostaTesto(testo);
    editore->show();
    editore->setFocus();
    editore->activateWindow();
    return editore;
}

} // namespace puntilinea
