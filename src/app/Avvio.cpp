// Program entry: the command line, the application, its four windows, and the event loop.
#include "finestre/About.h"
#include "piattaforma/AudioQt.h"
#include "piattaforma/IngressoQt.h"
#include "finestre/Codice.h"
#include "piattaforma/DialoghiQt.h"
#include "piattaforma/Lingua.h"
#include "finestra/Main.h"
#include "finestre/Vespo.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QSessionManager>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

#include <csignal>
#include <cstdio>
#include <utility>

#include <sys/stat.h>

namespace {

// Whether Qt can reach a window system: without one it aborts, so the program says so
// itself first. An explicit platform (offscreen, for one) is trusted as given.
bool schermoDisponibile()
{
    for (const char *variabile : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!qEnvironmentVariableIsEmpty(variabile))
            return true;
    }
    return false;
}

// The settings files QSettings reads for this program (its own, and the organization's it
// falls back on) that are not regular files: a pipe there would hold start-up for ever.
QStringList impostazioniNonRegolari()
{
    const QString cartella = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QStringList trovati;
    for (const QString &file : {cartella + QStringLiteral("/Puntilinea/Puntilinea.conf"), cartella + QStringLiteral("/Puntilinea.conf")}) {
        struct stat st {};
        if (::stat(QFile::encodeName(file).constData(), &st) == 0 && !S_ISREG(st.st_mode))
            trovati << file;
    }
    return trovati;
}

} // namespace

int main(int argc, char *argv[])
{
    // Past a file-size limit (ulimit -f) a write fails with EFBIG and the save reports it;
    // the signal would end the program with the panes unsaved.
    std::signal(SIGXFSZ, SIG_IGN);

    QStringList argomenti;
    for (int i = 0; i < argc; ++i)
        argomenti << QString::fromLocal8Bit(argv[i]);

    // The command line is answered before the application exists, so its texts are looked
    // up in the program's translation directly.
    const puntilinea::Lingua lingua = puntilinea::linguaDelSistema();
    const std::unique_ptr<QTranslator> traduzioni = puntilinea::traduzioniProgramma(lingua);
    const auto traduci = [&traduzioni](const char *testo) {
        const QString tradotto = traduzioni ? traduzioni->translate("Avvio", testo) : QString();
        return tradotto.isEmpty() ? QString::fromUtf8(testo) : tradotto;
    };

    QCommandLineParser parser;
    parser.setApplicationDescription(traduci(QT_TRANSLATE_NOOP("Avvio", "Traduce tra testo e codice Morse.")));
    const QCommandLineOption aiuto({QStringLiteral("h"), QStringLiteral("help")},
                                   traduci(QT_TRANSLATE_NOOP("Avvio", "Mostra questo aiuto ed esce.")));
    const QCommandLineOption versione({QStringLiteral("v"), QStringLiteral("version")},
                                      traduci(QT_TRANSLATE_NOOP("Avvio", "Mostra la versione ed esce.")));
    parser.addOption(aiuto);
    parser.addOption(versione);
    parser.addPositionalArgument(QStringLiteral("FILE"), traduci(QT_TRANSLATE_NOOP("Avvio", "Un file .txt o .mrs da aprire.")),
                                 QStringLiteral("[FILE]"));
    // Parsed before the application exists, so that --help and --version answer on a
    // terminal without a desktop session.
    if (!parser.parse(argomenti)) {
        const QStringList sconosciute = parser.unknownOptionNames();
        const QString errore = sconosciute.isEmpty()
            ? parser.errorText()
            : traduci(QT_TRANSLATE_NOOP("Avvio", "opzione sconosciuta '%1'.")).arg(sconosciute.first());
        std::fprintf(stderr, "puntilinea: %s\n%s\n", qPrintable(errore),
                     qPrintable(traduci(QT_TRANSLATE_NOOP("Avvio", "Prova 'puntilinea --help'."))));
        return 2;
    }
    if (parser.isSet(aiuto)) {
        // Without an application object Qt knows neither the program's name nor Italian:
        // its words are swapped for the program's own, which the translation turns back.
        QString testo = parser.helpText();
        for (const auto &[qt, nostro] : {std::pair{"<executable_name>", "puntilinea"},
                                         {"Usage:", QT_TRANSLATE_NOOP("Avvio", "Uso:")},
                                         {"[options]", QT_TRANSLATE_NOOP("Avvio", "[opzioni]")},
                                         {"Options:", QT_TRANSLATE_NOOP("Avvio", "Opzioni:")},
                                         {"Arguments:", QT_TRANSLATE_NOOP("Avvio", "Argomenti:")}})
            testo.replace(QLatin1String(qt), traduci(nostro));
        std::fputs(qPrintable(testo), stdout);
        return 0;
    }
    if (parser.isSet(versione)) {
        std::puts("puntilinea " PUNTILINEA_VERSIONE);
        return 0;
    }
    if (parser.positionalArguments().size() > 1) {
        std::fprintf(stderr, "puntilinea: %s\n%s\n", qPrintable(traduci(QT_TRANSLATE_NOOP("Avvio", "si può aprire un solo file."))),
                     qPrintable(traduci(QT_TRANSLATE_NOOP("Avvio", "Prova 'puntilinea --help'."))));
        return 2;
    }
    if (!schermoDisponibile()) {
        std::fprintf(stderr, "puntilinea: %s\n",
                     qPrintable(traduci(QT_TRANSLATE_NOOP("Avvio", "serve una sessione grafica (nessun display disponibile)."))));
        return 1;
    }

    QApplication applicazione(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Puntilinea"));
    QApplication::setOrganizationName(QStringLiteral("Puntilinea"));
    QApplication::setApplicationVersion(QStringLiteral(PUNTILINEA_VERSIONE));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icone/programma.png")));
    QApplication::setDesktopFileName(QStringLiteral("org.example.puntilinea"));
    puntilinea::caricaTraduzioni(applicazione, lingua);

    // Settings that cannot be read are not read: this run keeps its own, in a folder that
    // goes with it, and says so.
    QTemporaryDir altroveImpostazioni;
    const QStringList nonRegolari = impostazioniNonRegolari();
    QString avvisoImpostazioni;
    if (!nonRegolari.isEmpty()) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, altroveImpostazioni.path());
        avvisoImpostazioni = TFormMain::tr("Il file delle impostazioni %1 non è un file regolare: in questa sessione "
                                           "le impostazioni non vengono lette né salvate.")
                                 .arg(nonRegolari.constFirst());
        std::fprintf(stderr, "puntilinea: %s\n", qPrintable(avvisoImpostazioni));
    }

    puntilinea::DialoghiQt dialoghi;
    puntilinea::UscitaAudioQt audio;
    puntilinea::IngressoAudioQt microfono;
    TFormMain FormMain(dialoghi, audio, microfono);
    // Created hidden, in this order, after the main window; they live until the end.
    TFormVespo vespo(&FormMain);
    TFormAbout about(&FormMain);
    TCodiceForm codice(&FormMain);
    FormMain.impostaFinestre({&vespo, &about, &codice});

    // A session that ends asks the same questions as any other way of leaving.
    QObject::connect(&applicazione, &QGuiApplication::commitDataRequest, &FormMain, [&FormMain](QSessionManager &sessione) {
        if (!sessione.allowsInteraction())
            return;
        const bool consentita = FormMain.FineSessione();
        sessione.release();
        if (!consentita)
            sessione.cancel();
    });

    FormMain.adjustSize();
    FormMain.centra();
    FormMain.show();
    // What a crashed run left is offered once the window is up.
    QTimer::singleShot(0, &FormMain, [&FormMain] { FormMain.offriRecupero(); });
    if (!avvisoImpostazioni.isEmpty())
        QTimer::singleShot(0, &FormMain, [&dialoghi, avvisoImpostazioni] { dialoghi.avviso(avvisoImpostazioni); });
    // A file named on the command line opens once the window is up, so an error box
    // about it has the window behind it.
    if (!parser.positionalArguments().isEmpty()) {
        const QString file = parser.positionalArguments().constFirst();
        QTimer::singleShot(0, &FormMain, [&FormMain, file] { FormMain.ApriFile(file); });
    }
    return applicazione.exec();
}
