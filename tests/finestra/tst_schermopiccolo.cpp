// The window on a screen smaller than the window as drawn: the test platform's screen at a
// scale factor of 2, as a 1366×768 screen at 200 % leaves it too little room.
#include "ProvaFinestra.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QtTest>

class TestSchermoPiccolo : public ProvaFinestra {
    Q_OBJECT

private slots:
    void init() { apriFinestra(); }
    void cleanup() { chiudiFinestra(); }
    void entraNelloSchermo();
};

void TestSchermoPiccolo::entraNelloSchermo()
{
    TFormMain &f = *m_finestra;
    const QRect disponibile = QGuiApplication::primaryScreen()->availableGeometry();
    f.centra();
    QCoreApplication::processEvents();
    // The client area, as drawn, is taller than the screen: it scrolls inside the window.
    const auto *area = qobject_cast<QScrollArea *>(f.centralWidget());
    QVERIFY(area);
    QVERIFY(area->widget()->height() > disponibile.height());

    const QRect esterno = f.frameGeometry();
    QVERIFY2(disponibile.contains(esterno),
             qPrintable(QStringLiteral("window %1,%2 %3×%4 on a screen of %5×%6")
                            .arg(esterno.x()).arg(esterno.y()).arg(esterno.width()).arg(esterno.height())
                            .arg(disponibile.width()).arg(disponibile.height())));
    // The menus are where the user can reach them, and the window uses the room it has.
    QVERIFY(disponibile.contains(f.menuBar()->mapToGlobal(QPoint(0, 0))));
    QCOMPARE(esterno.size(), disponibile.size());

    // It can be made smaller and larger again, as any window that does not fit.
    const QSize minore = disponibile.size() / 2;
    f.resize(minore);
    QCOMPARE(f.size(), minore);
    f.resize(disponibile.size());
    QCOMPARE(f.size(), disponibile.size());
}

int main(int argc, char **argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestSchermoPiccolo prova;
    return QTest::qExec(&prova, argc, argv);
}

#include "tst_schermopiccolo.moc"
