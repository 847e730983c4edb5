// Tests of the info window, the about box and the Morse chart window: where they go,
// when they are placed, what they show and how the about box closes.
#include "finestre/About.h"
#include "finestre/Codice.h"
#include "finestre/Vespo.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <functional>
#include <memory>

using namespace puntilinea;

namespace {

// Picks which of the three windows a data row concerns; the Q_DECLARE_METATYPE further down lets
// it be a QTest column and come back through QFETCH.
enum class Quale { Vespo, About, Codice };

// A stand-in for the main window: somewhere to centre on, and a button to prove that
// input is blocked while the about box is up.
class Principale : public QWidget
{
public:
    Principale()
    {
        setWindowTitle(QStringLiteral("Puntilinea"));
        pulsante = new QPushButton(QStringLiteral("Prova"), this);
        pulsante->setGeometry(10, 10, 80, 30);
        // The position and size set here are the client area. The about box's later placement is
        // read from frameGeometry(), so it depends on whatever frame the window system adds around
        // this.
        setGeometry(100, 80, 729, 596);
    }
    // Owned by the widget as its child. aboutModale clicks its centre and counts clicked() to tell
    // whether the main window took the input.
    QPushButton *pulsante;
};

// Each window is built with the given parent and handed back as its common base. That lets one
// test body run against all three windows through sfondo() and the QWidget interface.
std::unique_ptr<FinestraFigura> crea(Quale quale, QWidget *principale)
{
    switch (quale) {
    case Quale::Vespo: return std::make_unique<TFormVespo>(principale);
    case Quale::About: return std::make_unique<TFormAbout>(principale);
    case Quale::Codice: return std::make_unique<TCodiceForm>(principale);
    }
    // Reached only for a value outside the three enumerators.
    return nullptr;
}

QRect schermo()
{
    // The geometry is in virtual desktop coordinates, so a primary screen beside or below another
    // has a non-zero top-left. The riquadro functions must add that offset, which the "primary
    // screen" rows check.
    return QGuiApplication::primaryScreen()->geometry();
}

// Where a window belongs when shown now, by its own placing rule.
QRect atteso(Quale quale, const QWidget &principale, bool primaVolta)
{
    switch (quale) {
    // The info and chart windows depend on the screen alone. The about box also needs the main
    // window's outer frame and whether this is its first showing, since later showings centre on
    // the main window.
    case Quale::Vespo: return TFormVespo::riquadro(schermo());
    case Quale::Codice: return TCodiceForm::riquadro(schermo());
    case Quale::About: return TFormAbout::riquadro(schermo(), principale.frameGeometry(), primaVolta);
    }
    return {};
}

// Runs the about box the way the main window does, with exec(); `mentre` runs once the
// box is up, and whatever it leaves open is closed afterwards so exec() always returns.
void eseguiAbout(TFormAbout &about, const std::function<void()> &mentre)
{
    // A zero timer is queued now but only runs once exec() has started its own event loop. The
    // lambda therefore works while the box is modal, and the by-reference captures stay valid
    // because exec() does not return before it ends.
    QTimer::singleShot(0, &about, [&] {
        if (QTest::qWaitForWindowExposed(&about))
            mentre();
        // This also covers an exposure that never happened: done() ends exec() instead of leaving
        // the test blocked forever.
        if (about.isVisible())
            about.done(QDialog::Rejected);
    });
    about.exec();
}

// Counts the key presses that reach one object.
class ContaTasti : public QObject
{
public:
    // Bumped by one for each KeyPress. A modifier held with a key arrives as its own press first,
    // which is why aboutTasti asks only for at least one.
    int premuti = 0;

protected:
    bool eventFilter(QObject *, QEvent *evento) override
    {
        premuti += evento->type() == QEvent::KeyPress;
        // Returning false lets every event go on to the box, so counting never changes whether it
        // closes.
        return false;
    }
};

} // namespace

// Needed so QTest::addColumn<Quale> and QFETCH(Quale, ...) can store the enum in a QVariant.
Q_DECLARE_METATYPE(Quale)

class TestFinestre : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void riquadroVespo_data();
    void riquadroVespo();
    void riquadroCodice_data();
    void riquadroCodice();
    void riquadroAbout_data();
    void riquadroAbout();

    void aspetto_data();
    void aspetto();
    void figuraAllaSuaGrandezza_data();
    void figuraAllaSuaGrandezza();
    void postoPrimaDiApparire_data();
    void postoPrimaDiApparire();
    void postoRifattoAOgniApertura_data();
    void postoRifattoAOgniApertura();
    void corniceIndovinataSoloDopo_data();
    void corniceIndovinataSoloDopo();
    void giaApertaNonSiSposta_data();
    void giaApertaNonSiSposta();
    void escNonChiudeLeFinestreConChiusura_data();
    void escNonChiudeLeFinestreConChiusura();

    void aboutPrimaAlCentroPoiSullaPrincipale();
    void aboutTasti_data();
    void aboutTasti();
    void aboutClic_data();
    void aboutClic();
    void aboutSuggerimento();
    void aboutModale();

private:
    std::unique_ptr<Principale> m_principale;
};

void TestFinestre::init()
{
    // Each test function gets a fresh, visible main window. Windows created in a test therefore
    // have a real parent to centre on, and moves made by one test do not carry into the next.
    m_principale = std::make_unique<Principale>();
    m_principale->show();
    // Waiting for exposure means the main window's frameGeometry includes the real frame before
    // any placement is computed from it.
    QVERIFY(QTest::qWaitForWindowExposed(m_principale.get()));
}

void TestFinestre::cleanup()
{
    m_principale.reset();
}

void TestFinestre::riquadroVespo_data()
{
    QTest::addColumn<QRect>("schermo");
    QTest::addColumn<QPoint>("posto");

    // The expected x is the screen's left plus its width minus 599, with y fixed at 50. For
    // example 1024 − 599 = 425 and 1280 − 599 = 681.
    QTest::newRow("1024x768") << QRect(0, 0, 1024, 768) << QPoint(425, 50);
    QTest::newRow("1280x1024") << QRect(0, 0, 1280, 1024) << QPoint(681, 50);
    QTest::newRow("599 wide: left edge at 0") << QRect(0, 0, 599, 400) << QPoint(0, 50);
    // Nothing clamps the result: 560 − 599 = −39, so the window hangs off the left edge.
    QTest::newRow("narrower than 599: off the left edge") << QRect(0, 0, 560, 400) << QPoint(-39, 50);
    // The screen's own left edge is added, so 1920 + 425 = 2345.
    QTest::newRow("primary screen right of another") << QRect(1920, 0, 1024, 768) << QPoint(2345, 50);
}

void TestFinestre::riquadroVespo()
{
    QFETCH(QRect, schermo);
    QFETCH(QPoint, posto);
    QCOMPARE(TFormVespo::riquadro(schermo), QRect(posto, QSize(549, 260)));
}

void TestFinestre::riquadroCodice_data()
{
    QTest::addColumn<QRect>("schermo");
    QTest::addColumn<QPoint>("posto");

    // Here the rule runs along the other axis: y is the screen's top plus its height minus 502,
    // with x fixed at 50. That gives 768 − 502 = 266 and 1024 − 502 = 522.
    QTest::newRow("1024x768") << QRect(0, 0, 1024, 768) << QPoint(50, 266);
    QTest::newRow("1280x1024") << QRect(0, 0, 1280, 1024) << QPoint(50, 522);
    QTest::newRow("502 high: top edge at 0") << QRect(0, 0, 800, 502) << QPoint(50, 0);
    QTest::newRow("lower than 502: off the top edge") << QRect(0, 0, 800, 480) << QPoint(50, -22);
    // The offset screen adds its top, so 1080 + 266 = 1346.
    QTest::newRow("primary screen below another") << QRect(0, 1080, 1024, 768) << QPoint(50, 1346);
}

void TestFinestre::riquadroCodice()
{
    QFETCH(QRect, schermo);
    QFETCH(QPoint, posto);
    // The size is constant at 476×452 whatever the screen. Only the top-left moves.
    QCOMPARE(TCodiceForm::riquadro(schermo), QRect(posto, QSize(476, 452)));
}

void TestFinestre::riquadroAbout_data()
{
    QTest::addColumn<QRect>("schermo");
    QTest::addColumn<QRect>("principale");
    QTest::addColumn<bool>("primaVolta");
    QTest::addColumn<QPoint>("posto");

    const QRect xga(0, 0, 1024, 768);
    // The first showing centres the 405×231 box on the screen with integer halves: (1024 − 405) /
    // 2 = 309 and (768 − 231) / 2 = 268.
    QTest::newRow("first showing: screen centre")
        << xga << QRect(100, 80, 737, 642) << true << QPoint(309, 268);
    QTest::newRow("first showing: main window elsewhere changes nothing")
        << xga << QRect(600, 400, 300, 200) << true << QPoint(309, 268);
    // (1025 − 405) / 2 = 310 and (769 − 231) / 2 = 269, so the extra pixel moves the box by one.
    QTest::newRow("first showing: odd screen halves truncate")
        << QRect(0, 0, 1025, 769) << QRect(100, 80, 737, 642) << true << QPoint(310, 269);
    // Here the halves would be negative, and the expected 0,0 shows they are clamped at zero,
    // matching the std::max in aboutPrimaAlCentroPoiSullaPrincipale.
    QTest::newRow("first showing: screen smaller than the box keeps 0,0")
        << QRect(0, 0, 300, 200) << QRect(0, 0, 737, 642) << true << QPoint(0, 0);
    // Later showings use the main frame's left + width / 2 − 202 and top + height / 2 − 115. That
    // is 100 + 368 − 202 = 266 and 80 + 321 − 115 = 286.
    QTest::newRow("later showing: centred on the main window")
        << xga << QRect(100, 80, 737, 642) << false << QPoint(266, 286);
    QTest::newRow("later showing: main window moved")
        << xga << QRect(250, 10, 737, 642) << false << QPoint(416, 216);
    // 641 / 2 truncates to 320, so the y becomes 80 + 320 − 115 = 285. The width 736 still halves
    // to 368, leaving the x at 266.
    QTest::newRow("later showing: odd main size loses its half pixel")
        << xga << QRect(100, 80, 736, 641) << false << QPoint(266, 285);
    // −500 + 368 − 202 = −334 and 600 + 321 − 115 = 806. Both are left off-screen, unlike the
    // first-showing clamp.
    QTest::newRow("later showing: main near the edge, box not pulled back")
        << xga << QRect(-500, 600, 737, 642) << false << QPoint(-334, 806);
}

void TestFinestre::riquadroAbout()
{
    QFETCH(QRect, schermo);
    QFETCH(QRect, principale);
    QFETCH(bool, primaVolta);
    QFETCH(QPoint, posto);
    QCOMPARE(TFormAbout::riquadro(schermo, principale, primaVolta), QRect(posto, QSize(405, 231)));
}

void TestFinestre::aspetto_data()
{
    QTest::addColumn<Quale>("quale");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<bool>("chiusura"); // system menu and close box
    QTest::addColumn<bool>("sopraTutto");
    QTest::addColumn<Qt::WindowModality>("modalita");

    // Only the about box drops the close box and system menu, stays on top and is
    // application-modal. The other two are plain non-modal tool windows.
    QTest::newRow("info") << Quale::Vespo << "FormVespo" << "Info..." << true << false << Qt::NonModal;
    QTest::newRow("about") << Quale::About << "FormAbout" << "Puntilinea 2.0" << false << true
                           << Qt::ApplicationModal;
    QTest::newRow("chart") << Quale::Codice << "CodiceForm" << "Morse Code" << true << false << Qt::NonModal;
}

void TestFinestre::aspetto()
{
    QFETCH(Quale, quale);
    QFETCH(QString, nome);
    QFETCH(QString, titolo);
    QFETCH(bool, chiusura);
    QFETCH(bool, sopraTutto);
    QFETCH(Qt::WindowModality, modalita);

    const auto finestra = crea(quale, m_principale.get());
    // Creating a window must not show it. The placement tests rely on the window being positioned
    // by its own show handling.
    QVERIFY(finestra->isHidden()); // created hidden
    QVERIFY(finestra->isWindow());
    QCOMPARE(finestra->objectName(), nome);
    QCOMPARE(finestra->windowTitle(), titolo);
    // The icon must offer a 32×32 size, not merely be non-null.
    QVERIFY(finestra->windowIcon().availableSizes().contains(QSize(32, 32)));

    const Qt::WindowFlags flags = finestra->windowFlags();
    QCOMPARE(flags.testFlag(Qt::WindowCloseButtonHint), chiusura);
    QCOMPARE(flags.testFlag(Qt::WindowSystemMenuHint), chiusura);
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(flags.testFlag(Qt::WindowStaysOnTopHint), sopraTutto);
    QCOMPARE(finestra->windowModality(), modalita);

    // One child only, the picture, which a screen reader can name.
    const auto figli = finestra->findChildren<QWidget *>();
    // findChildren searches recursively, so a count of one rules out any hidden helper widget
    // anywhere below the window.
    QCOMPARE(figli.size(), 1);
    QCOMPARE(figli.front(), finestra->sfondo());
    QCOMPARE(finestra->sfondo()->objectName(), QStringLiteral("Sfondo"));
    QVERIFY(!finestra->sfondo()->accessibleName().isEmpty());
}

void TestFinestre::figuraAllaSuaGrandezza_data()
{
    QTest::addColumn<Quale>("quale");
    QTest::addColumn<QString>("figura");

    QTest::newRow("info") << Quale::Vespo << ":/figure/vespo.bmp";
    QTest::newRow("about") << Quale::About << ":/figure/about.bmp";
    QTest::newRow("chart") << Quale::Codice << ":/figure/codice.bmp";
}

void TestFinestre::figuraAllaSuaGrandezza()
{
    QFETCH(Quale, quale);
    QFETCH(QString, figura);

    const auto finestra = crea(quale, m_principale.get());
    // Left modal, the about box would block input to the main window for the rest of the test.
    // This test only looks at pixels, so it drops the modality.
    finestra->setWindowModality(Qt::NonModal); // nothing to wait for here
    finestra->show();
    QVERIFY(QTest::qWaitForWindowExposed(finestra.get()));

    // The picture at 0,0, pixel for pixel: not stretched, not centred.
    const QImage originale = QImage(figura).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(finestra->sfondo()->geometry(), QRect(QPoint(0, 0), originale.size()));
    const QImage schermata = finestra->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Only the picture-sized top-left region is compared. The rest of the grab is the window
    // background, checked below.
    QCOMPARE(schermata.copy(QRect(QPoint(0, 0), originale.size())), originale);

    // Where the client area reaches past the picture, the window colour shows.
    QVERIFY(finestra->width() > originale.width() && finestra->height() > originale.height());
    const QColor fondo = finestra->palette().color(QPalette::Window);
    QCOMPARE(schermata.pixelColor(finestra->width() - 1, 5), fondo);
    QCOMPARE(schermata.pixelColor(5, finestra->height() - 1), fondo);
}

void TestFinestre::postoPrimaDiApparire_data()
{
    figuraAllaSuaGrandezza_data();
}

void TestFinestre::postoPrimaDiApparire()
{
    QFETCH(Quale, quale);

    // The place and size the window has when its Show event arrives are the ones it
    // keeps: the show handler ran before the window became visible.
    const auto finestra = crea(quale, m_principale.get());
    // Dropping modality here lets the about box appear without blocking the main window. Its
    // placement rule does not depend on modality.
    finestra->setWindowModality(Qt::NonModal);
    QRect allaComparsa;
    struct Spia : QObject {
        QRect *dove;
        explicit Spia(QRect *d) : dove(d) {}
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Show)
                *dove = QRect(static_cast<QWidget *>(o)->pos(), static_cast<QWidget *>(o)->size());
            // Returning false leaves the Show event to the window itself.
            return false;
        }
    } spia(&allaComparsa);
    finestra->installEventFilter(&spia);
    finestra->show();
    QVERIFY(QTest::qWaitForWindowExposed(finestra.get()));
    // The filter is removed once the showing is over, so later events never reach it.
    finestra->removeEventFilter(&spia);

    QCOMPARE(finestra->frameGeometry(), atteso(quale, *m_principale, true));
    QCOMPARE(allaComparsa, QRect(finestra->pos(), finestra->size()));
}

void TestFinestre::postoRifattoAOgniApertura_data()
{
    figuraAllaSuaGrandezza_data();
}

void TestFinestre::postoRifattoAOgniApertura()
{
    QFETCH(Quale, quale);

    const auto finestra = crea(quale, m_principale.get());
    finestra->setWindowModality(Qt::NonModal);
    // Three rounds catch a placement computed only once. Round 0 is the about box's first showing
    // and the later rounds use its main-window rule.
    for (int volta = 0; volta < 3; ++volta) {
        finestra->show();
        QVERIFY(QTest::qWaitForWindowExposed(finestra.get()));
        QCOMPARE(finestra->frameGeometry(), atteso(quale, *m_principale, volta == 0));
        QCOMPARE(finestra->minimumSize(), finestra->maximumSize()); // not resizable

        // The user drags the window (and the main window) elsewhere, then closes it.
        finestra->move(finestra->pos() + QPoint(-37, 23));
        m_principale->move(m_principale->pos() + QPoint(31, 17));
        // close() returns true only if the close was accepted, so this also shows the window does
        // not refuse a close.
        QVERIFY(finestra->close());
        QVERIFY(finestra->isHidden());
    }
}

void TestFinestre::corniceIndovinataSoloDopo_data()
{
    figuraAllaSuaGrandezza_data();
}

void TestFinestre::corniceIndovinataSoloDopo()
{
    QFETCH(Quale, quale);

    // Nothing to guess the frame from before the first showing: once the real frame is
    // known the outer size is still the one asked for.
    QWidget nessuna;
    // The info and chart windows get no parent at all. The about box needs a main window, so it
    // gets one that is never shown and has no frame.
    const auto finestra = crea(quale, quale == Quale::About ? &nessuna : nullptr);
    finestra->setWindowModality(Qt::NonModal);
    finestra->show();
    QVERIFY(QTest::qWaitForWindowExposed(finestra.get()));
    // A non-null frame margin makes sure there really is a frame to allow for. Otherwise frame
    // geometry would equal client geometry and the check would prove nothing.
    QVERIFY(!finestra->windowHandle()->frameMargins().isNull());
    // QTRY_COMPARE polls, because the window system may report the frame only after exposure. Any
    // guess made before that has to be corrected then. Passing `nessuna` does no harm since a
    // first showing ignores the main window.
    QTRY_COMPARE(finestra->frameGeometry(), atteso(quale, nessuna, true));
}

void TestFinestre::giaApertaNonSiSposta_data()
{
    // The about box is left out because it is run with exec() and cannot be shown again while it
    // is up.
    QTest::addColumn<Quale>("quale");
    QTest::newRow("info") << Quale::Vespo;
    QTest::newRow("chart") << Quale::Codice;
}

void TestFinestre::giaApertaNonSiSposta()
{
    QFETCH(Quale, quale);

    const auto finestra = crea(quale, m_principale.get());
    finestra->show();
    QVERIFY(QTest::qWaitForWindowExposed(finestra.get()));
    // The offset (40, 30) stands for a user drag. Any re-placement on the second show() would
    // overwrite it.
    const QPoint trascinata = finestra->pos() + QPoint(40, 30);
    finestra->move(trascinata);
    finestra->show(); // shown again while open: only raised
    finestra->raise();
    finestra->activateWindow();
    QCOMPARE(finestra->pos(), trascinata);
}

void TestFinestre::escNonChiudeLeFinestreConChiusura_data()
{
    giaApertaNonSiSposta_data();
}

void TestFinestre::escNonChiudeLeFinestreConChiusura()
{
    QFETCH(Quale, quale);

    const auto finestra = crea(quale, m_principale.get());
    finestra->show();
    // Waiting for activation means the key below is delivered to this window through focus.
    QVERIFY(QTest::qWaitForWindowActive(finestra.get()));
    // The key is sent to the QWindow, which routes it the way a real keypress is routed, rather
    // than straight to the widget.
    QTest::keyClick(finestra->windowHandle(), Qt::Key_Escape);
    QVERIFY(finestra->isVisible());
}

void TestFinestre::aboutPrimaAlCentroPoiSullaPrincipale()
{
    TFormAbout about(m_principale.get());
    const QRect schermo = ::schermo();
    // This is the same first-showing rule as riquadroAbout, halved and clamped at zero, here
    // applied to the real primary screen.
    const QPoint centroSchermo(std::max(0, (schermo.width() - 405) / 2),
                               std::max(0, (schermo.height() - 231) / 2));

    QRect prima;
    // The same dialog object is reused for every exec(). The first call is its first showing and
    // each later call must follow the main window instead.
    eseguiAbout(about, [&] { prima = about.frameGeometry(); });
    QCOMPARE(prima, QRect(schermo.topLeft() + centroSchermo, QSize(405, 231)));

    for (const QPoint principale : {QPoint(100, 80), QPoint(250, 40)}) {
        m_principale->move(principale);
        QRect poi;
        eseguiAbout(about, [&] { poi = about.frameGeometry(); });
        const QRect fuori = m_principale->frameGeometry();
        // 202 and 115 are 405 / 2 and 231 / 2 truncated, matching the half-size offsets in the
        // riquadroAbout rows.
        QCOMPARE(poi.topLeft(), QPoint(fuori.left() + fuori.width() / 2 - 202,
                                       fuori.top() + fuori.height() / 2 - 115));
        QCOMPARE(poi.size(), QSize(405, 231));
    }
}

void TestFinestre::aboutTasti_data()
{
    QTest::addColumn<int>("tasto");
    QTest::addColumn<Qt::KeyboardModifiers>("modificatori");
    QTest::addColumn<bool>("chiude");
    // The text the window system gives the key where Qt's test keys give none.
    QTest::addColumn<QString>("testo");

    // A default-constructed flag set holds no modifiers.
    const Qt::KeyboardModifiers nessuno;
    QTest::newRow("Enter") << int(Qt::Key_Return) << nessuno << true << QString();
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << true << QString();
    QTest::newRow("Esc") << int(Qt::Key_Escape) << nessuno << true << QString();
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << nessuno << true << QString();
    QTest::newRow("space") << int(Qt::Key_Space) << nessuno << true << QString();
    QTest::newRow("letter") << int(Qt::Key_Q) << nessuno << true << QString();
    QTest::newRow("capital letter") << int(Qt::Key_Q) << Qt::KeyboardModifiers(Qt::ShiftModifier) << true << QString();
    QTest::newRow("digit") << int(Qt::Key_7) << nessuno << true << QString();
    QTest::newRow("punctuation") << int(Qt::Key_Comma) << nessuno << true << QString();
    QTest::newRow("left arrow") << int(Qt::Key_Left) << nessuno << false << QString();
    QTest::newRow("down arrow") << int(Qt::Key_Down) << nessuno << false << QString();
    QTest::newRow("F1") << int(Qt::Key_F1) << nessuno << false << QString();
    QTest::newRow("F10") << int(Qt::Key_F10) << nessuno << false << QString();
    // Modifier keys alone must not close the box, even though a letter with Shift does.
    QTest::newRow("Shift alone") << int(Qt::Key_Shift) << Qt::KeyboardModifiers(Qt::ShiftModifier) << false << QString();
    QTest::newRow("Ctrl alone") << int(Qt::Key_Control) << Qt::KeyboardModifiers(Qt::ControlModifier) << false << QString();
    QTest::newRow("Alt alone") << int(Qt::Key_Alt) << Qt::KeyboardModifiers(Qt::AltModifier) << false << QString();
    QTest::newRow("Home") << int(Qt::Key_Home) << nessuno << false << QString();
    // Delete is given its text explicitly. Without it the test key would carry no text and would
    // not reproduce what the box receives from X11.
    QTest::newRow("Delete, which X11 gives the text DEL") << int(Qt::Key_Delete) << nessuno << false
                                                    << QStringLiteral("\x7f");
}

void TestFinestre::aboutTasti()
{
    QFETCH(int, tasto);
    QFETCH(Qt::KeyboardModifiers, modificatori);
    QFETCH(bool, chiude);
    QFETCH(QString, testo);

    TFormAbout about(m_principale.get());
    ContaTasti conta;
    about.installEventFilter(&conta);
    bool attiva = false;
    bool chiusa = false;
    eseguiAbout(about, [&] {
        // Activation is recorded rather than asserted inside the lambda. A failed QVERIFY there
        // would only leave the lambda, and the check is made after exec() returns.
        attiva = QTest::qWaitForWindowActive(&about);
        // Through the window system, as typed: the key finds the box by focus.
        if (testo.isEmpty())
            QTest::keyClick(about.windowHandle(), Qt::Key(tasto), modificatori);
        else
            QTest::sendKeyEvent(QTest::Click, about.windowHandle(), Qt::Key(tasto), testo, modificatori);
        // This is read straight after the key. eseguiAbout's own done() runs later and would hide
        // the box anyway.
        chiusa = !about.isVisible();
    });
    QVERIFY(attiva);
    // This shows the key really arrived. A row that expects no close cannot then pass just because
    // the key went nowhere.
    QVERIFY(conta.premuti >= 1); // the key did reach the box (after its modifier, if any)
    QCOMPARE(chiusa, chiude);
}

void TestFinestre::aboutClic_data()
{
    QTest::addColumn<QString>("dove");
    QTest::addColumn<int>("tasto");
    QTest::addColumn<bool>("chiude");

    QTest::newRow("middle of the picture") << "figura" << int(Qt::LeftButton) << true;
    QTest::newRow("bottom right pixel of the picture") << "angolo" << int(Qt::LeftButton) << true;
    QTest::newRow("right button on the picture") << "figura" << int(Qt::RightButton) << false;
    QTest::newRow("strip right of the picture") << "destra" << int(Qt::LeftButton) << false;
    QTest::newRow("strip below the picture") << "sotto" << int(Qt::LeftButton) << false;
}

void TestFinestre::aboutClic()
{
    QFETCH(QString, dove);
    QFETCH(int, tasto);
    QFETCH(bool, chiude);

    TFormAbout about(m_principale.get());
    bool chiusa = false;
    eseguiAbout(about, [&] {
        const QSize figura = about.sfondo()->size();
        QVERIFY(about.width() > figura.width() && about.height() > figura.height());
        // Points are in window coordinates and the picture sits at 0,0, so picture and window
        // coordinates coincide. "angolo" is the last pixel inside the picture. "destra" and
        // "sotto" are the last window column and row, beyond the picture.
        const QPoint punto = dove == "figura" ? QPoint(figura.width() / 2, figura.height() / 2)
                           : dove == "angolo" ? QPoint(figura.width() - 1, figura.height() - 1)
                           : dove == "destra" ? QPoint(about.width() - 1, figura.height() / 2)
                                              : QPoint(figura.width() / 2, about.height() - 1);
        // The click goes through the QWindow, so it lands on whichever widget is under that point.
        QTest::mouseClick(about.windowHandle(), Qt::MouseButton(tasto), {}, punto);
        chiusa = !about.isVisible();
    });
    QCOMPARE(chiusa, chiude);
}

void TestFinestre::aboutSuggerimento()
{
    TFormAbout about(m_principale.get());
    const QString invito = QStringLiteral("Premi un tasto per continuare.");
    QCOMPARE(about.sfondo()->toolTip(), invito);
    // The tooltip is set on the picture only. Hovering the background strips shows nothing.
    QVERIFY(about.toolTip().isEmpty()); // the strips beside the picture say nothing

    eseguiAbout(about, [&] {
        QLabel *sfondo = about.sfondo();
        const QPoint punto(50, 50);
        // A ToolTip help event is sent straight to the picture instead of hovering the mouse and
        // waiting for the tooltip delay.
        QHelpEvent sosta(QEvent::ToolTip, punto, sfondo->mapToGlobal(punto));
        QApplication::sendEvent(sfondo, &sosta);
        // QTRY_COMPARE because the tooltip text may settle only after further event processing.
        QTRY_COMPARE(QToolTip::text(), invito);
        // The tooltip is hidden so it does not linger after this test.
        QToolTip::hideText();
    });
}

void TestFinestre::aboutModale()
{
    TFormAbout about(m_principale.get());
    QSignalSpy premuto(m_principale->pulsante, &QPushButton::clicked);
    // The main window must be active first so the later "active again" check means something.
    QVERIFY(QTest::qWaitForWindowActive(m_principale.get()));
    const QPoint suPulsante = m_principale->pulsante->geometry().center();

    QWidget *modaleDurante = nullptr;
    eseguiAbout(about, [&] {
        modaleDurante = QApplication::activeModalWidget();
        // This click is aimed at the main window's button while the box is modal. Modality should
        // swallow it, which the zero clicked() count confirms.
        QTest::mouseClick(m_principale->windowHandle(), Qt::LeftButton, {}, suPulsante);
        // Return closes the box and so ends exec() before eseguiAbout's fallback done() is needed.
        QTest::keyClick(about.windowHandle(), Qt::Key_Return);
    });
    QCOMPARE(modaleDurante, &about);
    QCOMPARE(premuto.count(), 0); // the main window was out of reach
    QVERIFY(about.isHidden());

    // Afterwards the main window is active and reachable again.
    QTRY_COMPARE(QApplication::activeWindow(), m_principale.get());
    QTest::mouseClick(m_principale->windowHandle(), Qt::LeftButton, {}, suPulsante);
    // The same click that was blocked during exec() now registers, so the earlier zero came from
    // modality and not from a badly aimed point.
    QCOMPARE(premuto.count(), 1);
}

// QTEST_MAIN builds a QApplication, which the widgets, tooltips and modal dialogs here need.
QTEST_MAIN(TestFinestre)
#include "tst_finestre.moc"
