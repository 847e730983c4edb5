// A fixed window showing one picture at its own size: the base of the info window, the
// about box and the Morse chart window.
#include "finestre/FinestraFigura.h"

#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

namespace puntilinea {

FinestraFigura::FinestraFigura(const Aspetto &aspetto, QWidget *principale)
    : QDialog(nullptr, aspetto.bordo), m_sfondo(new QLabel(this)), m_principale(principale)
{
    setObjectName(aspetto.nome);
    setWindowTitle(aspetto.titolo);
    setWindowIcon(QIcon(QStringLiteral(":/icone/finestra.png")));
    // These windows live as long as the program and never keep it running on their own.
    setAttribute(Qt::WA_QuitOnClose, false);

    const QPixmap figura(aspetto.figura);
    m_sfondo->setObjectName(QStringLiteral("Sfondo"));
    m_sfondo->setAccessibleName(aspetto.descrizione);
    m_sfondo->setPixmap(figura);
    m_sfondo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_sfondo->setScaledContents(false);
    m_sfondo->setGeometry(QRect(QPoint(0, 0), figura.size()));

    // The client area as designed is the picture; every showing resizes it anyway.
    setFixedSize(figura.size());
}

void FinestraFigura::setVisible(bool visible)
{
    if (visible && !isVisible())
        FormShow();
    QDialog::setVisible(visible);
}

void FinestraFigura::impostaRiquadroEsterno(const QRect &esterno)
{
    // Qt sizes the client area but moves the frame's top left corner.
    m_esterno = esterno;
    m_cornice = corniceStimata();
    m_daVerificare = true;
    setFixedSize(esterno.size().shrunkBy(m_cornice));
    move(esterno.topLeft());
}

QRect FinestraFigura::schermo()
{
    const QScreen *primario = QGuiApplication::primaryScreen();
    return primario ? primario->geometry() : QRect();
}

void FinestraFigura::keyPressEvent(QKeyEvent *event)
{
    // Skips QDialog's own handling: Esc must not close a window that has a close box.
    QWidget::keyPressEvent(event);
}

void FinestraFigura::moveEvent(QMoveEvent *event)
{
    // A window manager puts its frame round a window only after it is mapped, and that
    // moves the client area: the first moment the real frame can be read.
    verificaCornice();
    QDialog::moveEvent(event);
}

QMargins FinestraFigura::corniceStimata() const
{
    if (!m_corniceNota.isNull())
        return m_corniceNota;
    if (const QWindow *finestra = windowHandle(); finestra && !finestra->frameMargins().isNull())
        return finestra->frameMargins();
    if (m_principale && m_principale->windowHandle())
        return m_principale->windowHandle()->frameMargins();
    return {}; // no window manager, or nothing shown yet: no frame to allow for
}

void FinestraFigura::verificaCornice()
{
    if (!m_daVerificare || !windowHandle())
        return;
    const QMargins reale = windowHandle()->frameMargins();
    if (reale.isNull())
        return;
    m_daVerificare = false;
    m_corniceNota = reale;
    if (reale != m_cornice) {
        // The guess was wrong: keep the outer size asked for, with the real frame.
        m_cornice = reale;
        setFixedSize(m_esterno.size().shrunkBy(reale));
    }
}

FinestraAngolo::FinestraAngolo(const Aspetto &aspetto, const Posto &posto, QWidget *principale)
    : FinestraFigura(aspetto, principale), m_posto(posto)
{
}

QRect FinestraAngolo::riquadro(const QRect &schermo, const Posto &posto)
{
    constexpr int margine = 50;
    const QSize &d = posto.dimensioni;
    const bool destra = posto.angolo == Qt::TopRightCorner || posto.angolo == Qt::BottomRightCorner;
    const bool basso = posto.angolo == Qt::BottomLeftCorner || posto.angolo == Qt::BottomRightCorner;
    const int sinistra = destra ? schermo.left() + schermo.width() - d.width() - margine : schermo.left() + margine;
    const int alto = basso ? schermo.top() + schermo.height() - d.height() - margine : schermo.top() + margine;
    return {QPoint(sinistra, alto), d};
}

void FinestraAngolo::FormShow()
{
    impostaRiquadroEsterno(riquadro(schermo(), m_posto));
}

} // namespace puntilinea
