// The about box: title, version and credits, modal, closed by a click or a typed key.
#include "finestre/About.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

TFormAbout::TFormAbout(QWidget *principale)
    : FinestraFigura({QStringLiteral("FormAbout"), tr("Puntilinea 2.0"),
                      QStringLiteral(":/figure/about.bmp"), tr("Informazioni su Puntilinea 2.1"),
                      // Caption only: no system menu, no close box; above every window.
                      Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowStaysOnTopHint},
                     principale)
{
    // Modal however it is shown, so the rest of the program waits for it.
    setWindowModality(Qt::ApplicationModal);
    const QString invito = tr("Premi un tasto per continuare.");
    sfondo()->setToolTip(invito);
    sfondo()->setAccessibleDescription(invito);
    sfondo()->installEventFilter(this);
}

QRect TFormAbout::riquadro(const QRect &schermo, const QRect &principale, bool primaVolta)
{
    const int larghezza = Dimensioni.width();
    const int altezza = Dimensioni.height();
    if (primaVolta) {
        return {schermo.left() + std::max(0, (schermo.width() - larghezza) / 2),
                schermo.top() + std::max(0, (schermo.height() - altezza) / 2), larghezza,
                altezza};
    }
    return {principale.left() + principale.width() / 2 - larghezza / 2,
            principale.top() + principale.height() / 2 - altezza / 2, larghezza, altezza};
}

void TFormAbout::FormShow()
{
    const QRect schermo = FinestraFigura::schermo();
    const QRect centro = principale() ? principale()->frameGeometry() : schermo;
    impostaRiquadroEsterno(riquadro(schermo, centro, m_primaVolta));
    m_primaVolta = false;
}

void TFormAbout::showEvent(QShowEvent *event)
{
    m_attivaPrima = QApplication::activeWindow();
    FinestraFigura::showEvent(event);
}

void TFormAbout::hideEvent(QHideEvent *event)
{
    FinestraFigura::hideEvent(event);
    // Not every window system hands the focus back when a modal box goes away.
    if (m_attivaPrima && m_attivaPrima != this && m_attivaPrima->isVisible())
        m_attivaPrima->activateWindow();
}

void TFormAbout::keyPressEvent(QKeyEvent *event)
{
    // Only keys that type a character close the box; arrows, F-keys and lone modifiers
    // type nothing. X11 hands Delete the text DEL, yet Delete types no character either.
    if (event->text().isEmpty() || event->text() == QStringLiteral("\x7f")) {
        FinestraFigura::keyPressEvent(event);
        return;
    }
    QChar carattere = event->text().front();
    FormKeyPress(carattere);
}

bool TFormAbout::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == sfondo()) {
        if (evento->type() == QEvent::MouseButtonPress)
            return true; // keep the press, so the release that makes the click comes here
        if (evento->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(evento);
            if (mouse->button() == Qt::LeftButton
                && sfondo()->rect().contains(mouse->position().toPoint()))
                SfondoClick();
            return true;
        }
    }
    return FinestraFigura::eventFilter(oggetto, evento);
}

void TFormAbout::SfondoClick()
{
    close();
}

void TFormAbout::FormKeyPress(QChar & /*key*/)
{
    close();
}
