// Times the pane editor against a plain QPlainTextEdit with the same Morse, font and
// width: setting the text and drawing it, one keystroke at the end, in the middle and at
// the start, a page of scrolling, Ctrl+End, and select all then copy, each until drawn;
// and the peak memory of each run, each run a process of its own. Then pages of Latin,
// Arabic and emoji, for what the text layout costs the lines that need it.
//
// QPlainTextEdit lays the whole one-line paragraph out on every change: on 37 MB its run
// takes a couple of minutes. It is stopped after `limiteQt`; the 37 MB ratios are then
// taken against its 3.7 MB figures and printed as lower bounds, since it only gets
// slower with more text.
#include "Banco.h"
#include "editore/Editore.h"
#include "engine/Motore.h"
#include "TestoInglese.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTextCursor>

#include <cstdio>
#include <memory>

using namespace puntilinea;

namespace {

// The operations, in the order they run and are printed.
const char *const operazioni[] = {"imposta+disegna", "tasto alla fine", "tasto a meta'", "tasto all'inizio",
                                  "pagina giu'", "Ctrl+Fine", "tutto+copia"};
constexpr int numeroOperazioni = static_cast<int>(std::size(operazioni));

QString morseDi(std::size_t byteTesto)
{
    puntilinea::Motore motore;
    puntilinea::ProgressoSemplice progresso;
    motore.AggiustaTesto(testoInglese(byteTesto, 1833), progresso);
    motore.TraduciInMorse(progresso);
    return QString::fromLatin1(motore.Tradotto.data(), static_cast<qsizetype>(motore.Tradotto.size()));
}

// The panes' font at their starting size.
QFont fontPannello()
{
    QFont font;
    font.setFamilies({QStringLiteral("Lucida Console"), QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(8);
    return font;
}

void premi(QWidget &widget, Qt::Key tasto, Qt::KeyboardModifiers modi = {}, const QString &testo = {})
{
    QKeyEvent evento(QEvent::KeyPress, tasto, modi, testo);
    QCoreApplication::sendEvent(&widget, &evento);
    QKeyEvent rilascio(QEvent::KeyRelease, tasto, modi, testo);
    QCoreApplication::sendEvent(&widget, &rilascio);
}

// The two editors behind one face, so both run the very same steps.
struct Banco {
    virtual ~Banco() = default;
    virtual QAbstractScrollArea &widget() = 0;
    virtual void imposta(const QString &testo) = 0;
    virtual void cursoreA(qsizetype posizione) = 0;
    virtual qsizetype lunghezza() = 0;
};

struct BancoEditore : Banco {
    Editore editore;
    QAbstractScrollArea &widget() override { return editore; }
    void imposta(const QString &testo) override { editore.impostaTesto(testo); }
    void cursoreA(qsizetype posizione) override { editore.impostaCursore(posizione); }
    qsizetype lunghezza() override { return editore.lunghezza(); }
};

struct BancoQt : Banco {
    QPlainTextEdit editore;
    BancoQt()
    {
        editore.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        editore.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        editore.setLineWrapMode(QPlainTextEdit::WidgetWidth);
        editore.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    }
    QAbstractScrollArea &widget() override { return editore; }
    void imposta(const QString &testo) override { editore.setPlainText(testo); }
    void cursoreA(qsizetype posizione) override
    {
        QTextCursor cursore = editore.textCursor();
        cursore.setPosition(static_cast<int>(posizione));
        editore.setTextCursor(cursore);
    }
    qsizetype lunghezza() override { return editore.document()->characterCount() - 1; }
};

// Either editor with the panes' font, 420x400 px, shown, focused and drawn.
std::unique_ptr<Banco> nuovoBanco(bool nostro)
{
    std::unique_ptr<Banco> banco;
    if (nostro)
        banco = std::make_unique<BancoEditore>();
    else
        banco = std::make_unique<BancoQt>();
    QAbstractScrollArea &widget = banco->widget();
    widget.setFont(fontPannello());
    widget.resize(420, 400);
    widget.show();
    widget.setFocus();
    disegna(widget);
    return banco;
}

int eseguiCaso(bool nostro, std::size_t byteTesto)
{
    const QString morse = morseDi(byteTesto);
    const std::unique_ptr<Banco> banco = nuovoBanco(nostro);
    QAbstractScrollArea &widget = banco->widget();
    QPalette tavolozza = widget.palette();
    tavolozza.setColor(QPalette::Text, QColor(0, 0, 128));
    widget.setPalette(tavolozza);
    disegna(widget);

    QElapsedTimer orologio;
    double ms[numeroOperazioni] = {};
    const auto misura = [&](int quale, auto &&passo) {
        orologio.start();
        passo();
        disegna(widget);
        ms[quale] = static_cast<double>(orologio.nsecsElapsed()) / 1e6;
    };
    misura(0, [&] { banco->imposta(morse); });
    const qsizetype posizioni[] = {banco->lunghezza(), banco->lunghezza() / 2, 0};
    for (int i = 0; i < 3; ++i) {
        banco->cursoreA(posizioni[i]);
        disegna(widget);
        misura(1 + i, [&] { premi(widget, Qt::Key_Period, {}, QStringLiteral(".")); });
    }
    misura(4, [&] { widget.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd); });
    misura(5, [&] { premi(widget, Qt::Key_End, Qt::ControlModifier); });
    misura(6, [&] {
        premi(widget, Qt::Key_A, Qt::ControlModifier);
        premi(widget, Qt::Key_C, Qt::ControlModifier);
    });
    if (banco->lunghezza() != morse.size() + 3)
        return 1;
    std::printf("%zu %.3f", static_cast<std::size_t>(morse.size()) * 2, piccoMB());
    for (double m : ms)
        std::printf(" %.3f", m);
    std::printf("\n");
    return 0;
}

struct Risultato {
    bool fatto = false;
    double byteTesto = 0;
    double picco = 0;
    double ms[numeroOperazioni] = {};
};

constexpr int limiteQt = 300; // seconds

Risultato lancia(bool nostro, std::size_t byteTesto)
{
    QProcess processo;
    processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    processo.start(QCoreApplication::applicationFilePath(),
                   {nostro ? QStringLiteral("editore") : QStringLiteral("qt"), QString::number(byteTesto)});
    Risultato risultato;
    if (!processo.waitForFinished(nostro ? -1 : limiteQt * 1000)) {
        processo.kill();
        processo.waitForFinished(-1);
        return risultato;
    }
    const QStringList campi = QString::fromLatin1(processo.readAllStandardOutput()).simplified().split(u' ');
    if (processo.exitCode() != 0 || campi.size() != 2 + numeroOperazioni)
        return risultato;
    risultato.fatto = true;
    risultato.byteTesto = campi[0].toDouble();
    risultato.picco = campi[1].toDouble();
    for (int i = 0; i < numeroOperazioni; ++i)
        risultato.ms[i] = campi[2 + i].toDouble();
    return risultato;
}

// A process that only starts the application and an empty editor: the constant part of
// the peak memory, to tell the text's own share from it.
double piccoVuoto()
{
    QProcess processo;
    processo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("vuoto")});
    processo.waitForFinished(-1);
    return QString::fromLatin1(processo.readAllStandardOutput()).trimmed().toDouble();
}

// What the text layout costs the lines that need it: pages of plain Latin, of Arabic and
// of joined emoji, a line each paragraph, in each editor: setting the text, drawing the
// first page, a keystroke in the middle and drawing it, then Page Down from the top
// through the whole document, each page drawn (ms).
void pagineDiScritture()
{
    const struct {
        const char *nome;
        QString riga;
    } scritture[] = {
        {"Latin", QStringLiteral("The quick brown fox jumps over the lazy dog, again and again. ")},
        {"Arabic", QStringLiteral("\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645 \u0645\u0631\u062D\u0628\u0627 "
                                  "\u0628\u0627\u0644\u0639\u0627\u0644\u0645 \u0643\u064A\u0641 \u062D\u0627\u0644\u0643 ")},
        {"emoji", QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467 \U0001F1EE\U0001F1F9 ok \U0001F600 ").repeated(4)},
    };
    constexpr int righe = 2000;
    std::printf("\nA page of each script, %d paragraphs of about 60 characters, 420x400 px (ms; each until drawn)\n", righe);
    std::printf("%-8s %-16s %10s %11s %10s %16s %9s\n", "script", "editor", "set text", "first page", "keystroke",
                "Page Down to end", "per page");
    for (const auto &scrittura : scritture) {
        QStringList paragrafi;
        for (int i = 0; i < righe; ++i)
            paragrafi << scrittura.riga;
        const QString testo = paragrafi.join(u'\n');
        for (const bool nostro : {true, false}) {
            const std::unique_ptr<Banco> banco = nuovoBanco(nostro);
            QAbstractScrollArea &widget = banco->widget();
            QElapsedTimer orologio;
            const auto ms = [&] { return static_cast<double>(orologio.nsecsElapsed()) / 1e6; };
            orologio.start();
            banco->imposta(testo);
            const double imposta = ms();
            orologio.start();
            disegna(widget);
            const double primaPagina = ms();
            banco->cursoreA(banco->lunghezza() / 2);
            disegna(widget);
            orologio.start();
            premi(widget, Qt::Key_Period, {}, QStringLiteral("."));
            disegna(widget);
            const double tasto = ms();
            banco->cursoreA(0);
            disegna(widget);
            QScrollBar *barra = widget.verticalScrollBar();
            int pagine = 0;
            orologio.start();
            for (int prima = -1; barra->value() != prima && pagine < 100000; ++pagine) {
                prima = barra->value();
                premi(widget, Qt::Key_PageDown);
                disegna(widget);
            }
            const double giu = ms();
            std::printf("%-8s %-16s %10.2f %11.2f %10.2f %16.1f %9.2f\n", scrittura.nome, nostro ? "Editore" : "QPlainTextEdit",
                        imposta, primaPagina, tasto, giu, giu / std::max(1, pagine));
            std::fflush(stdout);
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    tieniSoloErrori();
    QApplication applicazione(argc, argv);
    const QStringList argomenti = QCoreApplication::arguments();
    if (argomenti.size() == 2 && argomenti[1] == QStringLiteral("vuoto")) {
        BancoEditore banco;
        banco.widget().show();
        disegna(banco.widget());
        std::printf("%.3f\n", piccoMB());
        return 0;
    }
    if (argomenti.size() == 2 && argomenti[1] == QStringLiteral("scritture")) {
        pagineDiScritture();
        return 0;
    }
    if (argomenti.size() == 3)
        return eseguiCaso(argomenti[1] == QStringLiteral("editore"), argomenti[2].toULongLong());

    // Texts of 1 MB and 10 MB, whose Morse is about 3.7 MB and 37 MB.
    constexpr std::size_t piccolo = 1024 * 1024;
    constexpr std::size_t grande = 10 * 1024 * 1024;
    std::printf("Pane editor against QPlainTextEdit, one line of Morse, 420x400 px, %s (ms until drawn)\n",
                qPrintable(QGuiApplication::platformName()));
    std::fflush(stdout);
    const double vuoto = piccoVuoto();
    const Risultato qtPiccolo = lancia(false, piccolo);
    const Risultato nostroPiccolo = lancia(true, piccolo);
    const Risultato qtGrande = lancia(false, grande);
    const Risultato nostroGrande = lancia(true, grande);
    if (!qtPiccolo.fatto || !nostroPiccolo.fatto || !nostroGrande.fatto) {
        std::printf("a run failed\n");
        return 1;
    }
    const auto tabella = [&](const Risultato &nostro, const Risultato &qt, bool limiteInferiore) {
        std::printf("\n%.1f MB of Morse (UTF-16: %.1f MB)%s\n", nostro.byteTesto / 2 / 1e6, nostro.byteTesto / 1e6,
                    limiteInferiore ? "; QPlainTextEdit stopped after its time limit, its column is the 3.7 MB run" : "");
        std::printf("%-20s %12s %18s %10s\n", "operation", "Editore ms", "QPlainTextEdit ms", "ratio");
        for (int i = 0; i < numeroOperazioni; ++i)
            std::printf("%-20s %12.2f %18.1f %8s%.0fx\n", operazioni[i], nostro.ms[i], qt.ms[i],
                        limiteInferiore ? ">=" : "", qt.ms[i] / std::max(nostro.ms[i], 0.001));
        const double proprio = nostro.picco - vuoto;
        std::printf("%-20s %12.1f %18.1f   Editore over an empty one: %.1f MB, %.2fx the text's UTF-16 size\n",
                    "peak MB", nostro.picco, qt.picco, proprio, proprio * 1024 * 1024 / nostro.byteTesto);
    };
    std::printf("(peak MB of the whole process, which also made the Morse; an empty editor's process: %.1f MB)\n",
                vuoto);
    tabella(nostroPiccolo, qtPiccolo, false);
    tabella(nostroGrande, qtGrande.fatto ? qtGrande : qtPiccolo, !qtGrande.fatto);
    pagineDiScritture();
    return 0;
}
