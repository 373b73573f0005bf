/*
 * Writes a made-up installation of Paradox tables: one professional, patients, slots and cash
 * movements. Every value comes from arithmetic on the row number, with no randomness, so a given
 * scale yields the same rows each time. TamanoDe sets the counts, and the writers share the
 * patient count so that slots and movements draw on patients that exist. Preparar runs them all
 * and leaves a mark that lets later calls skip the work.
 */
#include "InstalacionDePrueba.h"

#include "TablaDePrueba.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTime>
#include <cstdio>
extern "C" {
#include <paradox.h>
}

namespace {

// Adds whole lines until the text reaches a target between 100 and 1499 bytes, so it may overshoot
// by part of a line. For n = 1 the target is 137, for n = 40 it is 180.
QByteArray Memo(int n)
{
    QByteArray memo;
    for (int i = 0; memo.size() < 100 + (n * 37) % 1400; ++i)
        memo += "Control " + QByteArray::number(i) + " sin novedad; pieza " +
                QByteArray::number((n + i) % 48) + ".\r\n";
    return memo;
}

void EscribirPacientes(const QString& datos, int cantidad)
{
    TablaDePrueba t({{"Control", pxfLong},
                     {"Apellido", pxfAlpha, 25},
                     {"Nombre", pxfAlpha, 25},
                     {"FechaDeNacimiento", pxfDate},
                     {"ObraSocial", pxfLong},
                     {"Observaciones", pxfMemoBLOb, 30},
                     {"Direccion", pxfLong},
                     {"Telefono", pxfLong}});
    // Surnames repeat every 7919 patients, so 1 and 7920 are both "Apellido1" but differ in name.
    // Birth dates step 97 days within a span of 25,000: patient 1 is born on 1940-04-07.
    for (int i = 1; i <= cantidad; ++i)
        t.Agregar({i, "Apellido" + QByteArray::number(i % 7919), "Nombre" + QByteArray::number(i),
                   QDate(1940, 1, 1).addDays((i * 97) % 25000), i % 30, Memo(i), QVariant(),
                   QVariant()});
    t.Escribir(datos, QStringLiteral("Pacientes.DB"));
}

void EscribirTurnos(const QString& datos, int dias, int pacientes)
{
    TablaDePrueba t({{"Fecha", pxfDate},
                     {"Hora", pxfTime},
                     {"ControlPaciente1", pxfLong},
                     {"Paciente1", pxfAlpha, 50},
                     {"ControlPaciente2", pxfLong},
                     {"Paciente2", pxfAlpha, 50}});
    // Weekdays, every quarter of an hour from 8:00 to 20:00.
    int n = 0;
    for (QDate d(2016, 1, 1); n < dias; d = d.addDays(1)) {
        // Counted before weekends are skipped, so `dias` means calendar days: with 3, starting on
        // Friday 2016-01-01, only that Friday gets slots.
        ++n;
        if (d.dayOfWeek() > 5) continue;
        // Gives 48 slots a day, the last at 19:45.
        for (int m = 8 * 60; m < 20 * 60; m += 15) {
            // Stays within 1 and `pacientes`; qMax keeps the divisor from being zero. With 100,000
            // patients, the first slot (n = 1, m = 480) goes to 534.
            const int p = 1 + (n * 53 + m) % qMax(1, pacientes);
            t.Agregar({d, QTime(m / 60, m % 60), p, "Apellido" + QByteArray::number(p % 7919), 0,
                       QVariant()});
        }
    }
    t.Escribir(datos, QStringLiteral("Turnos.DB"));
}

void EscribirMovimientos(const QString& datos, int cantidad, int dias, int pacientes)
{
    TablaDePrueba t({{"Control", pxfLong},
                     {"Fecha", pxfDate},
                     {"Paciente", pxfAlpha, 50},
                     {"Detalle", pxfAlpha, 50},
                     {"Importe", pxfNumber}});
    for (int i = 1; i <= cantidad; ++i) {
        const int p = 1 + (i * 31) % qMax(1, pacientes);
        // Control numbers start after the patients', so the two never overlap. Dates spread evenly
        // and stay below `dias`: of 1,000,000 movements over 3653 days, the last falls on offset
        // 3652. That product exceeds 32 bits, hence qint64. Amounts stay under 500, and every
        // fifth is negated: movement 5 is -0.65.
        t.Agregar({pacientes + i, QDate(2016, 1, 1).addDays(qint64(i) * dias / (cantidad + 1)),
                   "Apellido" + QByteArray::number(p % 7919), QByteArray("Consulta"),
                   (i % 5 == 0 ? -1.0 : 1.0) * ((i * 13) % 50000) / 100.0});
    }
    t.Escribir(datos, QStringLiteral("MovimientosDeCaja.DB"));
}

} // namespace

InstalacionDePrueba::Tamano InstalacionDePrueba::TamanoDe(double escala)
{
    // Fractions are cut off and each count is at least 1: 0.1 gives 10,000 patients, 365 days and
    // 100,000 movements.
    return {qMax(1, int(100000 * escala)), qMax(1, int(3653 * escala)),
            qMax(1, int(1000000 * escala))};
}

QString InstalacionDePrueba::Preparar(const QString& raiz, double escala)
{
    // The scale is part of the folder's name, so installations of several sizes can stand side by
    // side.
    const QString carpeta = raiz + QStringLiteral("/anterior-%1").arg(escala);
    const QString marca = carpeta + QStringLiteral("/completa");
    // Only the mark is checked, not the tables. After changing what the writers produce, delete
    // the folder or the old data will be used again.
    if (QFile::exists(marca)) return carpeta;
    // Without the mark, whatever is there may be half written, so it starts from nothing.
    QDir(carpeta).removeRecursively();
    const QString datos = carpeta + QStringLiteral("/Datos");
    QDir().mkpath(datos);
    const Tamano t = TamanoDe(escala);
    std::fprintf(stderr, "Escribiendo la instalación anterior de escala %g en %s...\n", escala,
                 qPrintable(carpeta));

    TablaDePrueba profesional({{"Profesional", pxfAlpha, 50}, {"Matricula", pxfAlpha, 10}});
    profesional.Agregar({QByteArray("Dra. Prueba"), QByteArray("MN 1")});
    profesional.Escribir(datos, QStringLiteral("Profesional.DB"));
    EscribirPacientes(datos, t.pacientes);
    EscribirTurnos(datos, t.diasDeTurnos, t.pacientes);
    EscribirMovimientos(datos, t.movimientos, t.diasDeTurnos, t.pacientes);

    // The mark stays empty, since only its existence counts; it must remain the last thing
    // written.
    QFile archivo(marca);
    if (!archivo.open(QIODevice::WriteOnly)) qFatal("No se pudo escribir %s", qPrintable(marca));
    return carpeta;
}
