// What the GUI benchmarks share: quiet tables, what is drawn, and peak memory.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QWidget>
#include <QtGlobal>

#include <cstdio>
#include <sys/resource.h>

// Qt's own messages would break up the tables: only its critical and fatal ones are let
// through, onto standard error.
inline void tieniSoloErrori()
{
    qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext &, const QString &testo) {
        if (tipo != QtDebugMsg && tipo != QtInfoMsg && tipo != QtWarningMsg)
            std::fprintf(stderr, "%s\n", qPrintable(testo));
    });
}

// Lets every queued paint and layout run, so what was timed is also on screen.
inline void disegna(QWidget &widget)
{
    widget.repaint();
    QCoreApplication::processEvents();
}

// The process's peak resident memory so far, in MB.
inline double piccoMB()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return static_cast<double>(uso.ru_maxrss) / 1024.0;
}
