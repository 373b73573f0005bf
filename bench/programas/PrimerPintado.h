#pragma once

#include <QEvent>
#include <QFile>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

// The end of a start measure: once the day's grid (the widget named
// "GrillaTurnos") has painted its rows for the first time, the program
// prints "pintado <resident kB>" and ends there and then. Called by the
// application's notify after each event is delivered.
namespace PrimerPintado {

inline long residente()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.startsWith("VmRSS:")) return linea.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

inline void AlEntregar(QObject* receptor, QEvent::Type tipo)
{
    if (tipo != QEvent::Paint || !receptor->isWidgetType()) return;
    const QWidget* padre = static_cast<QWidget*>(receptor)->parentWidget();
    if (!padre || padre->objectName() != QLatin1String("GrillaTurnos")) return;
    std::printf("pintado %ld\n", residente());
    std::fflush(stdout);
    std::_Exit(0);
}

} // namespace PrimerPintado
