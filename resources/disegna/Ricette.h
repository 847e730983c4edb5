// One function per picture the program shows; each returns the finished image.
#pragma once

#include <QImage>

class QPainter;

namespace puntilinea::disegna {

// Icons, 32 x 32 in at most 16 colours.
QImage iconaFinestra();
QImage iconaProgramma();

// The program's icon for the desktop's launchers and file managers: the same emblem in
// full colour, drawn on `p` to fill a square of side `lato`, so it scales to any size
// and to SVG.
void disegnaIconaDesktop(QPainter &p, qreal lato);

// Toolbar glyphs on a transparent ground.
QImage glifoApri();
QImage glifoSalva();
QImage glifoChiudi();
QImage glifoTestoMorse();
QImage glifoMorseTesto();
QImage glifoCancella();
QImage glifoVespo();
QImage glifoSuono();

// The pictures of the three information windows.
QImage figuraVespo();
QImage figuraAbout();
QImage figuraCodice();

} // namespace puntilinea::disegna
