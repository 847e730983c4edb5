// Status bar panels, the engine's progress bar and the splitter handle.
#include "finestra/Controlli.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>
#include <QStyle>
#include <QStyleOptionFrame>

namespace puntilinea {

BarraStato::BarraStato(QWidget *parent)
    : QWidget(parent)
{
    setAccessibleDescription(QStringLiteral("Riga dei messaggi"));
}

void BarraStato::impostaLarghezzaPannello(int indice, int larghezza)
{
    m_larghezze.at(indice) = larghezza;
    update();
}

void BarraStato::impostaTestoPannello(int indice, const QString &testo)
{
    if (m_testi.at(indice) == testo)
        return;
    m_testi.at(indice) = testo;
    // The message line is what a screen reader reads of the bar, and a new message is
    // announced.
    if (indice == 0) {
        setAccessibleName(testo);
        QAccessibleEvent evento(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&evento);
    }
    update();
}

void BarraStato::paintEvent(QPaintEvent *)
{
    QPainter pittore(this);
    int sinistra = 0;
    for (std::size_t i = 0; i < m_larghezze.size(); ++i) {
        // The last panel runs to the right edge, whatever width it was given.
        const int larghezza = i + 1 == m_larghezze.size() ? width() - sinistra : m_larghezze[i];
        const QRect pannello(sinistra, 2, qMax(0, larghezza - 2), height() - 2);
        qDrawShadePanel(&pittore, pannello, palette(), true, 1);
        pittore.setPen(palette().color(QPalette::WindowText));
        const Qt::Alignment allineamento = i == 0 ? Qt::AlignLeft : Qt::AlignHCenter;
        pittore.drawText(pannello.adjusted(3, 0, -3, 0), allineamento | Qt::AlignVCenter,
                         fontMetrics().elidedText(m_testi[i], Qt::ElideRight, pannello.width() - 6));
        sinistra += larghezza;
    }
}

BarraProgresso::BarraProgresso(QWidget *parent)
    : QProgressBar(parent)
{
    setTextVisible(false);
}

void BarraProgresso::impostaPosizione(int valore)
{
    const int limitato = qBound(minimum(), valore, maximum());
    if (limitato == value())
        return;
    setValue(limitato);
    // Translations run without handling events; painting now is the only way the bar
    // moves during a long one.
    repaint();
}

Divisore::Divisore(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::SplitHCursor);
}

void Divisore::mousePressEvent(QMouseEvent *event)
{
    m_origine = qRound(event->globalPosition().x());
}

void Divisore::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const int x = qRound(event->globalPosition().x());
    if (x == m_origine)
        return;
    emit trascinato(x - m_origine);
    m_origine = x;
}

} // namespace puntilinea
