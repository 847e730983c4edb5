// Program entry: the application, its four windows, and the event loop.
#include "About.h"
#include "Codice.h"
#include "DialoghiQt.h"
#include "Main.h"
#include "Vespo.h"

#include <QApplication>
#include <QSessionManager>

int main(int argc, char *argv[])
{
    QApplication applicazione(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Puntilinea"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icone/programma.png")));

    DialoghiQt dialoghi;
    TFormMain FormMain(dialoghi);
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
    return applicazione.exec();
}
