// The real boxes and file dialogs, answered the way a person would, from a timer while
// they wait modally.
#include "piattaforma/DialoghiQt.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace puntilinea;

namespace {

// Runs `azione` on the modal widget once it is up.
void quandoModale(std::function<void(QWidget *)> azione)
{
    // The timer fires only once an event loop runs, which here is the modal loop entered by the
    // dialog call that follows quandoModale, so it must be scheduled before that call. azione is
    // captured by value because quandoModale has returned by the time the lambda runs.
    QTimer::singleShot(0, qApp, [azione] {
        // QTRY_VERIFY keeps processing events for a while, since the box may become the active
        // modal widget only after the loop has started.
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        azione(QApplication::activeModalWidget());
    });
}

} // namespace

class TestDialoghiQt : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QApplication::setApplicationName(QStringLiteral("Puntilinea"));
        // The Italian button texts expected by inItaliano rest on these translations having
        // loaded.
        QVERIFY(caricaTraduzioniQt(*qApp));
    }
    void domanda_data();
    void domanda();
    void inItaliano();
    void riepilogoEErrore_data();
    void riepilogoEErrore();
    void salvaAggiungeEstensione();

private:
    // A single instance is shared by every test function.
    DialoghiQt m_dialoghi;
};

void TestDialoghiQt::inItaliano()
{
    QStringList testi;
    quandoModale([&](QWidget *modale) {
        auto *box = qobject_cast<QMessageBox *>(modale);
        QVERIFY(box);
        // The '&' mnemonic markers are removed so that the visible words are compared.
        for (auto bottone : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            testi << box->button(bottone)->text().remove(u'&');
        // Clicking Cancel ends the modal loop so domanda returns; its answer is not checked here.
        box->button(QMessageBox::Cancel)->click();
    });
    m_dialoghi.domanda(nullptr, QStringLiteral("Salvare il testo prima di chiudere?"));
    QCOMPARE(testi, QStringList({QStringLiteral("Sì"), QStringLiteral("No"), QStringLiteral("Annulla")}));
}

void TestDialoghiQt::domanda_data()
{
    // The tasto values are key codes carried as int. The default-button and Esc rows go through
    // the box's own key handling.
    QTest::addColumn<int>("tasto");
    QTest::addColumn<int>("risposta");
    QTest::newRow("Enter takes the default, Yes") << int(Qt::Key_Return) << int(Risposta::Si);
    QTest::newRow("Esc gives Cancel") << int(Qt::Key_Escape) << int(Risposta::Annulla);
    QTest::newRow("N gives No") << int(Qt::Key_N) << int(Risposta::No);
}

void TestDialoghiQt::domanda()
{
    QFETCH(int, tasto);
    QFETCH(int, risposta);
    QString titolo;
    QMessageBox::Icon icona = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> bottoni;
    quandoModale([&](QWidget *modale) {
        auto *box = qobject_cast<QMessageBox *>(modale);
        QVERIFY(box);
        titolo = box->windowTitle();
        icona = box->icon();
        for (QAbstractButton *b : box->buttons())
            bottoni << box->standardButton(b);
        // The No row clicks the button instead of typing N, so that row checks only that No maps
        // to Risposta::No.
        if (tasto == Qt::Key_N)
            box->button(QMessageBox::No)->click();
        else
            QTest::keyClick(box, Qt::Key(tasto));
    });
    // domanda returns only after the lambda has answered, so titolo, icona and bottoni are filled
    // by the time they are compared.
    QCOMPARE(int(m_dialoghi.domanda(nullptr, QStringLiteral("Salvare il testo prima di uscire?"))), risposta);
    QCOMPARE(titolo, QStringLiteral("Attenzione"));
    QCOMPARE(icona, QMessageBox::Critical);
    // buttons() follows the platform's layout order. Sorting by enum value (Yes 0x4000, No
    // 0x10000, Cancel 0x400000) gives a fixed order.
    std::sort(bottoni.begin(), bottoni.end());
    QCOMPARE(bottoni, (QList<QMessageBox::StandardButton>{QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}));
}

void TestDialoghiQt::riepilogoEErrore_data()
{
    // genere picks which DialoghiQt method is called, at the branch below.
    QTest::addColumn<QString>("genere");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<int>("icona");
    QTest::newRow("summary") << "riepilogo" << "3 caratteri tradotti in 13." << "Dettagli" << int(QMessageBox::NoIcon);
    QTest::newRow("error") << "errore" << "Stream write error." << "Puntilinea" << int(QMessageBox::Critical);
    QTest::newRow("warning") << "avviso" << "Il file contiene un byte zero." << "Attenzione" << int(QMessageBox::Warning);
}

void TestDialoghiQt::riepilogoEErrore()
{
    QFETCH(QString, genere);
    QFETCH(QString, testo);
    QFETCH(QString, titolo);
    QFETCH(int, icona);
    QString visto;
    int iconaVista = -1;
    qsizetype bottoni = 0;
    Qt::WindowModality modalita = Qt::NonModal;
    quandoModale([&](QWidget *modale) {
        auto *box = qobject_cast<QMessageBox *>(modale);
        QVERIFY(box);
        visto = box->windowTitle() + u'|' + box->text();
        iconaVista = box->icon();
        bottoni = box->buttons().size();
        modalita = box->windowModality();
        // Return presses the only button, which closes the box and lets the call below return.
        QTest::keyClick(box, Qt::Key_Return);
    });
    if (genere == u"errore")
        m_dialoghi.errore(testo);
    else if (genere == u"avviso")
        m_dialoghi.avviso(testo);
    else
        m_dialoghi.riepilogo(testo);
    QCOMPARE(visto, titolo + u'|' + testo);
    QCOMPARE(iconaVista, icona);
    QCOMPARE(bottoni, 1);
    QCOMPARE(modalita, Qt::ApplicationModal);
}

void TestDialoghiQt::salvaAggiungeEstensione()
{
    QTemporaryDir cartella;
    // prima.txt in a temporary folder is the path offered first, and ".txt" is the extension to
    // add.
    DialogoFile dialogo{QStringLiteral("Salva il Testo come"), QStringLiteral("File di Testo|*.txt"),
                        QStringLiteral(".txt"), cartella.filePath(QStringLiteral("prima.txt")), 1};
    QString titolo;
    QStringList filtri;
    quandoModale([&](QWidget *modale) {
        auto *finestra = qobject_cast<QFileDialog *>(modale);
        QVERIFY(finestra);
        titolo = finestra->windowTitle();
        filtri = finestra->nameFilters();
        // This lookup by object name only finds the field when the dialog is Qt's own widget-based
        // one.
        auto *nome = finestra->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(nome);
        // The name is typed without an extension. The result expected below has ".txt" added, in
        // the folder of the path first offered.
        nome->setText(QStringLiteral("lettera"));
        QTest::keyClick(nome, Qt::Key_Return);
    });
    const std::optional<QString> scelto = m_dialoghi.salva(nullptr, dialogo);
    QCOMPARE(titolo, QStringLiteral("Salva il Testo come"));
    QCOMPARE(filtri, QStringList{QStringLiteral("File di Testo (*.txt)")});
    QVERIFY(scelto.has_value());
    QCOMPARE(*scelto, cartella.filePath(QStringLiteral("lettera.txt")));
    QCOMPARE(dialogo.percorso, *scelto); // offered again next time
}

QTEST_MAIN(TestDialoghiQt)
#include "tst_dialoghiqt.moc"
