// One function per picture the program shows; each returns the finished image.
#pragma once

#include <QImage>

namespace puntilinea::disegna {

// Icons, 32 x 32 in at most 16 colours.
QImage iconaFinestra();
QImage iconaProgramma();

// Toolbar glyphs on a transparent ground.
QImage glifoApri();
QImage glifoSalva();
QImage glifoChiudi();
QImage glifoTestoMorse();
QImage glifoMorseTesto();
QImage glifoCancella();
QImage glifoVespo();

// The pictures of the three information windows.
QImage figuraVespo();
QImage figuraAbout();
QImage figuraCodice();

} // namespace puntilinea::disegna
