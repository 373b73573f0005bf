/*
 * Reads the kernel's memory figures for this process and prints how they change while a table is
 * opened, walked, paged backwards and closed. Every step is compared with one base taken at the
 * start, so the differences are cumulative, not step by step.
 */
#include "Memoria.h"

#include "Contexto.h"
#include "Tabla.h"

#include <QFile>
#include <cstdio>
#include <sqlite3.h>

namespace Memoria {

namespace {

// For "VmRSS:   5120 kB" it drops the name and colon, trims, and converts the first word, 5120.
// Gives -1 when the file cannot be opened or has no such field.
long campo(const char* nombre)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray prefijo = QByteArray(nombre) + ':';
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.startsWith(prefijo))
            return linea.mid(prefijo.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

void linea(const char* paso, long antes)
{
    const long ahora = Residente();
    std::printf("  %-46s VmRSS %7ld kB (%+6ld kB)   SQLite %6lld kB\n", paso, ahora, ahora - antes,
                static_cast<long long>(sqlite3_memory_used() / 1024));
}

} // namespace

long Residente()
{
    return campo("VmRSS");
}
long Pico()
{
    return campo("VmHWM");
}

void Informar()
{
    std::printf(
        "\nMemoria residente (el almacén abierto sobre la práctica, sin la conexión cruda)\n");
    const long base = Residente();
    linea("almacén abierto", base);
    TTabla t(Contexto().Base(), QStringLiteral("Pacientes.DB"));
    t.Abrir();
    linea("Pacientes abierta (100.000 filas)", base);
    std::printf("  %-46s %d\n", "  filas según CantidadDeRegistros", t.CantidadDeRegistros());
    for (int i = 0; i < 10000; ++i)
        t.Siguiente();
    linea("después de 10.000 Siguiente", base);
    t.Ultimo();
    Fila desde = t.FilaActual();
    // Each page starts from the last row of the one before; an empty page ends the walk early.
    for (int i = 0; i < 300; ++i) {
        const QVector<Fila> pagina = t.LeerFilas(&desde, TSentido::Atras, 30);
        if (pagina.isEmpty()) break;
        desde = pagina.last();
    }
    linea("después de 300 páginas de 30 filas hacia atrás", base);
    t.Cerrar();
    linea("Pacientes cerrada", base);
    // The peak counts from the start of the process, so it includes whatever ran before this
    // report.
    std::printf("  %-46s VmHWM %7ld kB\n", "pico del proceso", Pico());
}

} // namespace Memoria
