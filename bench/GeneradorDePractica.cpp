/*
 * Builds an invented dental practice in a SQLite file and keeps it for later runs. Preparar reuses
 * the file when its mark equals the one this build would write; otherwise generar fills a new
 * file, which is then renamed into place. Both paths go through completarPacientes, which adds the
 * patients' details if they are not there yet. Each function that draws values seeds its own
 * TAzar, so a change in one table's draws leaves the others' sequences alone. The tables follow
 * their dependencies: patients use the obras sociales, slots and movements use the patients,
 * closings use the movements' totals.
 */
#include "GeneradorDePractica.h"

#include "BaseSqlite.h"
#include "ClaveDeOrden.h"
#include "Definiciones.h"
#include "NombresDePrueba.h"
#include "Practica.h"
#include "SqliteCrudo.h"
#include "Tabla.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTime>
#include <cstdio>
#include <vector>

using NombresDePrueba::TAzar;

namespace GeneradorDePractica {

namespace {

const QString NombreDelArchivo = QStringLiteral("Prelvo.db");
const QString NombreDeLaMarca = QStringLiteral("Prelvo.generado");

// Builds rows of one table by field name and writes them with the store's
// insert, which works out every order key.
class TCargador
{
public:
    // The positions used by Indice and Poner refer to campos_, the stored fields only, and not to
    // def_.campos. valores_ has one place for each of them, in the same order.
    TCargador(TBaseDeDatos& base, const char* tabla)
        : base_(base), def_(Definiciones::Tabla(QString::fromLatin1(tabla))),
          campos_(def_.almacenados())
    {
        valores_.resize(campos_.size());
    }

    // Meant to be called once per field before the loop, as it searches by name. An unknown name
    // throws, so a renamed field stops the generation instead of sending values to the wrong
    // column.
    int Indice(const char* campo) const
    {
        for (int i = 0; i < campos_.size(); ++i)
            if (campos_[i]->nombre.compare(QLatin1String(campo), Qt::CaseInsensitive) == 0)
                return i;
        throw std::runtime_error(std::string("campo inexistente: ") + campo);
    }
    void Poner(int indice, const QVariant& valor) { valores_[indice] = valor; }
    void Insertar()
    {
        base_.InsertarFila(def_, valores_);
        // The values go back to null but keep their places. A field that the next row does not set
        // is therefore stored as null and not with the previous row's value.
        valores_.fill(QVariant());
        ++filas_;
    }
    int Filas() const { return filas_; }

private:
    TBaseDeDatos& base_;
    const DefTabla& def_;
    QList<const DefCampo*> campos_;
    QVector<QVariant> valores_;
    int filas_ = 0;
};

// What later tables copy from a patient, kept in memory so that slots and movements can pick one
// by index without querying the store.
struct TPaciente
{
    int control;
    QString paciente; // "Apellido, Nombre", as the slots show it
    QString telefono;
};

// Both sums are kept positive, although an outgoing movement is stored with a negative amount.
struct TTotalesDelDia
{
    double entradas = 0, salidas = 0;
    int cantidadDeEntradas = 0, cantidadDeSalidas = 0;
};

QDate fechaAlAzar(TAzar& azar, const QDate& desde, const QDate& hasta)
{
    // Both ends can come out. From 1 to 3 January daysTo is 2, and the + 1 lets Entero draw 0, 1
    // or 2.
    return desde.addDays(azar.Entero(int(desde.daysTo(hasta)) + 1));
}

// Returned as text, so leading zeros survive and the length is exactly the one asked for.
QString digitos(TAzar& azar, int cantidad)
{
    QString s;
    for (int i = 0; i < cantidad; ++i)
        s += QChar(u'0' + azar.Entero(10));
    return s;
}

void informar(const char* tabla, int filas, const QElapsedTimer& reloj)
{
    std::printf("  %-20s %9d filas  %6.1f s\n", tabla, filas, double(reloj.elapsed()) / 1000.0);
    std::fflush(stdout);
}

// control is the last record number given out. It is passed by reference because patients and cash
// movements carry on the same sequence, and generar stores its final value.
QList<int> generarObrasSociales(TBaseDeDatos& base, int& control)
{
    TCargador c(base, "ObrasSociales");
    const int iControl = c.Indice("Control"), iNombre = c.Indice("ObraSocial"),
              iCuit = c.Indice("CUIT"), iDir = c.Indice("Direccion"), iTel = c.Indice("Telefono");
    TAzar azar(7);
    QList<int> controles;
    // One transaction around the whole table, so its rows share a single commit. The other
    // generating functions do the same.
    TTransaccion t(base);
    for (const QString& nombre : NombresDePrueba::ObrasSociales()) {
        controles << ++control;
        c.Poner(iControl, control);
        c.Poner(iNombre, nombre);
        c.Poner(iCuit, QStringLiteral("30-%1-%2").arg(digitos(azar, 8), digitos(azar, 1)));
        c.Poner(iDir, 0);
        c.Poner(iTel, 0);
        c.Insertar();
    }
    t.Confirmar();
    return controles;
}

// Returns the patients in the order of their record numbers, which start after the last obra
// social's. The order of the draws is part of the result: one more or one fewer changes every
// patient that follows.
std::vector<TPaciente> generarPacientes(TBaseDeDatos& base, int& control,
                                        const QList<int>& obrasSociales)
{
    QElapsedTimer reloj;
    reloj.start();
    TCargador c(base, "Pacientes");
    const int iControl = c.Indice("Control"), iApellido = c.Indice("Apellido"),
              iNombre = c.Indice("Nombre"), iNacimiento = c.Indice("FechaDeNacimiento"),
              iAlta = c.Indice("FechaDeAlta"), iTipoDoc = c.Indice("TipoDeDocumento"),
              iNroDoc = c.Indice("NroDeDocumento"), iObra = c.Indice("ObraSocial"),
              iAfiliado = c.Indice("NroAfiliado"), iObs = c.Indice("Observaciones"),
              iContra = c.Indice("Contraindicaciones"), iDir = c.Indice("Direccion"),
              iTel = c.Indice("Telefono");
    const QStringList observaciones{
        QStringLiteral("Paciente derivado por su médico de cabecera."),
        QStringLiteral("Prefiere turnos por la mañana."),
        QStringLiteral("Viene acompañado por su madre.\nAvisar por teléfono un día antes."),
        QStringLiteral("Tratamiento de ortodoncia en curso."),
    };
    const QStringList contraindicaciones{
        QStringLiteral("Alérgico a la penicilina."),
        QStringLiteral("Hipertenso: consultar antes de usar anestesia con vasoconstrictor."),
        QStringLiteral("Anticoagulado."),
        QStringLiteral("Diabetes tipo 2."),
    };
    TAzar azar(1);
    std::vector<TPaciente> pacientes;
    pacientes.reserve(CantidadDePacientes);
    TTransaccion t(base);
    for (int i = 0; i < CantidadDePacientes; ++i) {
        const QString apellido = NombresDePrueba::Apellido(azar);
        const QString nombre = NombresDePrueba::Nombre(azar);
        const QString telefono =
            QStringLiteral("11-4%1-%2").arg(digitos(azar, 3), digitos(azar, 4));
        // The increment happens here, so the control written to the row just below is the same
        // number kept in the list.
        pacientes.push_back({++control, apellido + QStringLiteral(", ") + nombre, telefono});
        c.Poner(iControl, control);
        c.Poner(iApellido, apellido);
        c.Poner(iNombre, nombre);
        const QDate nacimiento = fechaAlAzar(azar, QDate(1930, 1, 1), QDate(2021, 12, 31));
        c.Poner(iNacimiento, nacimiento);
        c.Poner(iAlta, fechaAlAzar(azar, PrimerDia(), UltimoDia()));
        const int tipo = azar.Entero(100);
        // tipo runs from 0 to 99, so the limits are percentages: 92 DNI, 3 LC, 3 LE and 2
        // Pasaporte. A draw of 96 falls below 98 and gives LE.
        c.Poner(iTipoDoc, tipo < 92   ? QStringLiteral("DNI")
                          : tipo < 95 ? QStringLiteral("LC")
                          : tipo < 98 ? QStringLiteral("LE")
                                      : QStringLiteral("Pasaporte"));
        // Numbers from 5,000,000 to 49,999,999.
        c.Poner(iNroDoc, QString::number(5000000 + azar.Entero(45000000)));
        if (azar.Probabilidad(0.7)) {
            c.Poner(iObra, obrasSociales[azar.Sesgado(int(obrasSociales.size()))]);
            c.Poner(iAfiliado, digitos(azar, 10) + QStringLiteral("/") + digitos(azar, 2));
        } else {
            // A patient without an obra social gets -1 here, not null, while the affiliate number
            // is left unset and so stored as null.
            c.Poner(iObra, -1);
        }
        if (azar.Probabilidad(0.15))
            c.Poner(iObs, observaciones[azar.Entero(int(observaciones.size()))]);
        if (azar.Probabilidad(0.08))
            c.Poner(iContra, contraindicaciones[azar.Entero(int(contraindicaciones.size()))]);
        c.Poner(iDir, 0);
        // 0 is what TelefonoPredeterminado takes as no default chosen. It stays so after
        // completarPacientes, which adds communications without touching the patients' rows.
        c.Poner(iTel, 0);
        c.Insertar();
    }
    t.Confirmar();
    informar("Pacientes", c.Filas(), reloj);
    return pacientes;
}

// Opening times count and closing times do not: 12:50 is inside and 13:00 is outside. In
// ten-minute slots that makes 54 on a weekday, 24 on a Saturday and none on a Sunday.
bool enHorario(const QDate& fecha, const QTime& hora)
{
    const int dia = fecha.dayOfWeek();
    const bool manana = hora >= QTime(9, 0) && hora < QTime(13, 0);
    const bool tarde = hora >= QTime(15, 0) && hora < QTime(20, 0);
    if (dia <= 5) return manana || tarde;
    if (dia == 6) return manana;
    return false;
}

// Writes every slot of each day that has them, booked or not. Arrays of two hold the positions of
// the appointment and the over-appointment, so one loop fills both halves of a slot.
void generarTurnos(TBaseDeDatos& base, const std::vector<TPaciente>& pacientes, int anios)
{
    QElapsedTimer reloj;
    reloj.start();
    TCargador c(base, "Turnos");
    const int iFecha = c.Indice("Fecha"), iHora = c.Indice("Hora");
    const int iControl[2] = {c.Indice("ControlPaciente1"), c.Indice("ControlPaciente2")};
    const int iPaciente[2] = {c.Indice("Paciente1"), c.Indice("Paciente2")};
    const int iTelefono[2] = {c.Indice("TelefonoPaciente1"), c.Indice("TelefonoPaciente2")};
    const int iEstado[2] = {c.Indice("EstadoPaciente1"), c.Indice("EstadoPaciente2")};
    const QStringList& estados = NombresDePrueba::EstadosDeTurno();
    TAzar azar(2);
    TTransaccion t(base);
    for (QDate fecha = PrimerDia(anios); fecha <= UltimoDia(); fecha = fecha.addDays(1)) {
        if (!TieneTurnos(fecha)) continue;
        for (int s = 0; s < TurnosPorDia; ++s) {
            // Slots are 600 seconds apart from midnight: slot 54 is 09:00. addSecs wraps at
            // midnight, so TurnosPorDia must not exceed 144 or hours would repeat.
            const QTime hora = QTime(0, 0).addSecs(s * 600);
            c.Poner(iFecha, fecha);
            c.Poner(iHora, hora);
            // Outside working hours the && stops before the draw, so those slots use up no random
            // numbers.
            const bool reservado = enHorario(fecha, hora) && azar.Probabilidad(0.65);
            // The second half is filled only along with the first. Of the slots within hours, 65%
            // are booked, and 8% of those have both halves taken, about 5% of the total.
            const int ocupados = !reservado ? 0 : azar.Probabilidad(0.08) ? 2 : 1;
            for (int k = 0; k < 2; ++k) {
                if (k >= ocupados) {
                    // An empty half has control 0 and a null name. completarPacientes looks for
                    // exactly this pair to find free slots, since a hand-typed name also has
                    // control 0.
                    c.Poner(iControl[k], 0);
                    continue;
                }
                if (azar.Probabilidad(0.9)) {
                    const TPaciente& p = pacientes[size_t(azar.Entero(int(pacientes.size())))];
                    c.Poner(iControl[k], p.control);
                    c.Poner(iPaciente[k], p.paciente);
                    c.Poner(iTelefono[k], p.telefono);
                } else {
                    // A name typed by hand, of someone not registered.
                    c.Poner(iControl[k], 0);
                    c.Poner(iPaciente[k], NombresDePrueba::Apellido(azar) + QStringLiteral(", ") +
                                              NombresDePrueba::Nombre(azar));
                }
                c.Poner(iEstado[k], estados[azar.Sesgado(int(estados.size()))]);
            }
            c.Insertar();
        }
    }
    t.Confirmar();
    informar("Turnos", c.Filas(), reloj);
}

// Movements go in date order, as the till records them; returns each date's totals.
QHash<QDate, TTotalesDelDia> generarCaja(TBaseDeDatos& base, int& control,
                                         const std::vector<TPaciente>& pacientes, int anios)
{
    QElapsedTimer reloj;
    reloj.start();
    // The valid dates are listed first, so that a draw is an index into them and cannot hit a day
    // without movements.
    QList<QDate> fechas;
    for (QDate f = PrimerDia(anios); f <= UltimoDia(); f = f.addDays(1))
        if (TieneMovimientos(f)) fechas << f;
    TAzar azar(3);
    // Movements are first dealt out at random as a count per date and written afterwards date by
    // date. The dates thus rise together with the record numbers while the days still differ in
    // size.
    std::vector<int> porFecha(size_t(fechas.size()), 0);
    // The division comes first and is a whole one, giving the movements of one year, which are
    // then multiplied by the years asked for.
    for (int i = 0; i < CantidadDeMovimientos / AniosDeHistoria * anios; ++i)
        ++porFecha[size_t(azar.Entero(int(fechas.size())))];

    TCargador c(base, "MovimientosDeCaja");
    const int iControl = c.Indice("Control"), iFecha = c.Indice("Fecha"),
              iPaciente = c.Indice("Paciente"), iDetalle = c.Indice("Detalle"),
              iImporte = c.Indice("Importe");
    const QStringList& entradas = NombresDePrueba::DetallesDeEntradas();
    const QStringList& salidas = NombresDePrueba::DetallesDeSalidas();
    const QStringList proveedores{QStringLiteral("Laboratorio Dental Señor"),
                                  QStringLiteral("Depósito Odontológico Núñez"),
                                  QStringLiteral("Distribuidora Ibáñez"), QString()};
    QHash<QDate, TTotalesDelDia> totales;
    TTransaccion t(base);
    for (int d = 0; d < fechas.size(); ++d) {
        // operator[] adds a zeroed entry, so a date that got no movements still has totals. The
        // reference holds until the next insertion into the hash, which comes only with the next
        // date.
        TTotalesDelDia& dia = totales[fechas[d]];
        for (int i = 0; i < porFecha[size_t(d)]; ++i) {
            c.Poner(iControl, ++control);
            c.Poner(iFecha, fechas[d]);
            if (azar.Probabilidad(0.85)) {
                const double importe = 500.0 * azar.Entre(4, 120);
                c.Poner(iPaciente,
                        pacientes[size_t(azar.Entero(int(pacientes.size())))].paciente.left(50));
                c.Poner(iDetalle, entradas[azar.Sesgado(int(entradas.size()))]);
                c.Poner(iImporte, importe);
                dia.entradas += importe;
                ++dia.cantidadDeEntradas;
            } else {
                // Outgoing amounts are negative in the table, incoming ones positive.
                const double importe = -100.0 * azar.Entre(5, 2000);
                const QString proveedor = proveedores[azar.Entero(int(proveedores.size()))];
                if (!proveedor.isEmpty()) c.Poner(iPaciente, proveedor);
                c.Poner(iDetalle, salidas[azar.Entero(int(salidas.size()))]);
                c.Poner(iImporte, importe);
                // importe is negative, so subtracting it adds its size: a movement of -2,500
                // raises salidas by 2,500.
                dia.salidas -= importe;
                ++dia.cantidadDeSalidas;
            }
            c.Insertar();
        }
    }
    t.Confirmar();
    informar("MovimientosDeCaja", c.Filas(), reloj);
    return totales;
}

// One closing a day for the last 20,000 days: the days of the generated
// movements with their true totals, the decades before them with made-up ones.
void generarCierres(TBaseDeDatos& base, const QHash<QDate, TTotalesDelDia>& totales, int anios)
{
    QElapsedTimer reloj;
    reloj.start();
    TCargador c(base, "CierresDeCaja");
    const int iFecha = c.Indice("Fecha"), iInicial = c.Indice("SaldoInicial"),
              iFinal = c.Indice("SaldoFinal"), iEntradas = c.Indice("Entradas"),
              iCantEntradas = c.Indice("CantidadDeEntradas"), iSalidas = c.Indice("Salidas"),
              iCantSalidas = c.Indice("CantidadDeSalidas");
    TAzar azar(4);
    double saldo = 0;
    TTransaccion t(base);
    // Goes from the oldest day to the last one, because each closing needs the balance of the day
    // before. With 20,000 closings for ten years, a practice of one year gets 2,000, with k from
    // 1999 down to 0.
    for (int k = CantidadDeCierres / AniosDeHistoria * anios - 1; k >= 0; --k) {
        const QDate fecha = UltimoDia().addDays(-k);
        // Starts at zero for each day, so a Sunday before the movements begin is still closed,
        // with no amounts and an unchanged balance.
        TTotalesDelDia dia;
        if (fecha >= PrimerDia(anios)) {
            // value() returns zero totals for a date that is not in the hash, as happens with
            // Sundays.
            dia = totales.value(fecha);
        } else if (fecha.dayOfWeek() != 7) {
            dia.cantidadDeEntradas = azar.Entre(2, 20);
            // The total is one drawn amount times the count, so the two agree: 5 entries of 3,000
            // make 15,000, and a count of 0 makes 0.
            dia.entradas = 100.0 * azar.Entre(10, 400) * dia.cantidadDeEntradas;
            dia.cantidadDeSalidas = azar.Entre(0, 3);
            dia.salidas = 100.0 * azar.Entre(10, 300) * dia.cantidadDeSalidas;
        }
        c.Poner(iFecha, fecha);
        // Written before the day's totals are added, and the final balance after, so each opening
        // balance equals the previous closing one.
        c.Poner(iInicial, saldo);
        saldo += dia.entradas - dia.salidas;
        c.Poner(iFinal, saldo);
        c.Poner(iEntradas, dia.entradas);
        c.Poner(iCantEntradas, dia.cantidadDeEntradas);
        c.Poner(iSalidas, dia.salidas);
        c.Poner(iCantSalidas, dia.cantidadDeSalidas);
        c.Insertar();
    }
    t.Confirmar();
    informar("CierresDeCaja", c.Filas(), reloj);
}

// Fills a new file with the main tables. The caller has to remove any earlier file of that name
// first, and can rename the file afterwards because base is closed on return.
void generar(const QString& archivo, const QString& carpetaDeControl, int anios)
{
    TBaseSqlite base(archivo, carpetaDeControl);
    Practica::CrearPracticaVacia(base, QStringLiteral("Dra. Laura Iñíguez"),
                                 QStringLiteral("MP 4521"));
    // The file is made again from scratch if anything goes wrong, so a crash
    // while filling it costs nothing worth a flush to disk.
    base.EjecutarDirecto(QStringLiteral("PRAGMA synchronous=OFF"));
    // SQLite reads a negative cache_size as KiB, so this allows a cache of about 400 MB.
    base.EjecutarDirecto(QStringLiteral("PRAGMA cache_size=-400000"));
    int control = 0;
    const QList<int> obrasSociales = generarObrasSociales(base, control);
    const std::vector<TPaciente> pacientes = generarPacientes(base, control, obrasSociales);
    generarTurnos(base, pacientes, anios);
    const auto totales = generarCaja(base, control, pacientes, anios);
    generarCierres(base, totales, anios);

    // The counter carries on after the last record number given out.
    TTabla contador(base, QStringLiteral("Control.DB"));
    contador.Abrir();
    contador.Editar();
    // Only the counter shared by obras sociales, patients and movements is set here; those of
    // addresses and communications are set by completarPacientes.
    contador.Campo(Campos::Control::Control).AsignarEntero(control);
    contador.Grabar();
    contador.Cerrar();
}

// Every patient's addresses, phones and clinical history, and one patient
// booked every week of the history (the one with the most bookings, in free
// slots within working hours). Added to a practice made before they were
// generated, in one transaction, so the other measures keep their file;
// a practice that already has addresses is left as it is.
bool completarPacientes(const QString& archivo, const QString& carpetaDeControl, int anios)
{
    // What the writing needs is gathered in the block below, so that the engine's own connection
    // is closed before the store opens the same file to write.
    std::vector<int> controles;
    int masReservado = 0;
    QString nombre;
    std::vector<std::pair<qint64, QDate>> libres;
    {
        TSqliteCrudo crudo(archivo);
        // One address is enough to tell that the work was done, because every patient gets at
        // least one and they are committed together with everything else added here.
        if (crudo.Entero("SELECT COUNT(*) FROM \"Direcciones\"") > 0) return false;
        TSentenciaCruda todos(crudo,
                              QStringLiteral("SELECT \"Control\" FROM \"Pacientes\" ORDER BY 1"));
        while (todos.Paso())
            controles.push_back(int(todos.ColumnaEntera(0)));
        // Counts bookings in both halves of the slots. c > 0 leaves out empty halves and
        // hand-typed names, and ordering by c after the count settles ties in favour of the lowest
        // number.
        masReservado = int(crudo.Entero(
            "SELECT c FROM (SELECT \"ControlPaciente1\" AS c FROM \"Turnos\" UNION ALL "
            "SELECT \"ControlPaciente2\" FROM \"Turnos\") WHERE c > 0 GROUP BY c "
            "ORDER BY COUNT(*) DESC, c LIMIT 1"));
        TSentenciaCruda q(crudo, QStringLiteral("SELECT \"Apellido\", \"Nombre\" FROM "
                                                "\"Pacientes\" WHERE \"Control\" = ?"));
        q.Entero(1, masReservado);
        if (q.Paso())
            nombre = QString::fromUtf8(q.ColumnaTexto(0)) + QStringLiteral(", ") +
                     QString::fromUtf8(q.ColumnaTexto(1));
        // Only the first half is looked at, and the order by date and hour makes the first match
        // of a week its earliest free slot.
        TSentenciaCruda vacios(
            crudo, QStringLiteral("SELECT \"IdFila\", \"Fecha\", \"Hora\" FROM \"Turnos\" WHERE "
                                  "\"ControlPaciente1\" = 0 AND \"Paciente1\" IS NULL ORDER BY "
                                  "\"Clave_Fecha_Hora\""));
        int semana = -1;
        while (vacios.Paso()) {
            // left(10) keeps the yyyy-MM-dd part of the stored text, and left(8) below keeps
            // HH:mm:ss.
            const QDate fecha =
                QDate::fromString(QString::fromUtf8(vacios.ColumnaTexto(1)).left(10), Qt::ISODate);
            const QTime hora =
                QTime::fromString(QString::fromUtf8(vacios.ColumnaTexto(2)).left(8), Qt::ISODate);
            // Julian days divisible by 7 are Mondays, so the quotient changes from Sunday to
            // Monday. Monday 6 January 2020 is day 2458855, week 351265, and so is every day up to
            // Sunday the 12th.
            const int esta = int(fecha.toJulianDay() / 7);
            if (esta == semana || !enHorario(fecha, hora)) continue;
            // The week counts as served only once a slot is taken. Until then its later slots are
            // still tried, and a week without a free slot in working hours gets no booking.
            semana = esta;
            libres.emplace_back(vacios.ColumnaEntera(0), fecha);
        }
    }
    if (masReservado <= 0) throw std::runtime_error("la práctica no tiene turnos reservados");

    QElapsedTimer reloj;
    reloj.start();
    TBaseSqlite base(archivo, carpetaDeControl);
    base.EjecutarDirecto(QStringLiteral("PRAGMA synchronous=OFF"));
    base.EjecutarDirecto(QStringLiteral("PRAGMA cache_size=-400000"));
    const QStringList calles{QStringLiteral("Av. Rivadavia"), QStringLiteral("Güemes"),
                             QStringLiteral("Peña"),          QStringLiteral("Av. Santa Fe"),
                             QStringLiteral("Echeverría"),    QStringLiteral("Lavalle"),
                             QStringLiteral("O'Higgins"),     QStringLiteral("Av. Córdoba")};
    const QStringList localidades{QStringLiteral("Ciudad Autónoma de Buenos Aires"),
                                  QStringLiteral("Quilmes"), QStringLiteral("Morón"),
                                  QStringLiteral("San Isidro"), QStringLiteral("Lanús")};
    const QStringList historias{
        QStringLiteral("Control semestral. Sin caries nuevas. Tartrectomía."),
        QStringLiteral("Dolor en 36 al frío. Se indica radiografía periapical."),
        QStringLiteral("Obturación de composite en 14, cara oclusal.\nAnestesia local."),
        QStringLiteral("Tratamiento de conducto en 46, primera sesión."),
        QStringLiteral("Extracción de 38 semirretenido. Se indica amoxicilina 500 mg."),
        QStringLiteral("Control de ortodoncia: cambio de arco superior."),
    };
    TAzar azar(5);
    // Addresses and communications have their own sequences, apart from the shared control, so
    // both start from 0.
    int controlDirecciones = 0, controlComunicar = 0;
    TCargador dir(base, "Direcciones"), com(base, "Comunicar"), hc(base, "HistoriasClinicas");
    const int iDControl = dir.Indice("ControlDirecciones"), iDPaciente = dir.Indice("Control"),
              iDTipo = dir.Indice("Tipo"), iCalle = dir.Indice("Calle"), iNro = dir.Indice("Nro"),
              iPiso = dir.Indice("Piso"), iDpto = dir.Indice("Dpto"), iCP = dir.Indice("CP"),
              iLocalidad = dir.Indice("Localidad"), iProvincia = dir.Indice("Provincia"),
              iPais = dir.Indice("Pais");
    const int iCControl = com.Indice("ControlComunicar"), iCPaciente = com.Indice("Control"),
              iCTipo = com.Indice("Tipo"), iDetalle = com.Indice("Detalle");
    const int iHPaciente = hc.Indice("Control"), iHFecha = hc.Indice("Fecha"),
              iTexto = hc.Indice("Texto");
    // Covers the details, the weekly bookings and the counters. If the run stops halfway nothing
    // of it is committed, and the next run finds no addresses and starts this step again.
    TTransaccion t(base);
    for (const int paciente : controles) {
        const int domicilios = azar.Probabilidad(0.3) ? 2 : 1;
        for (int k = 0; k < domicilios; ++k) {
            dir.Poner(iDControl, ++controlDirecciones);
            dir.Poner(iDPaciente, paciente);
            dir.Poner(iDTipo, k == 0 ? QStringLiteral("Particular") : QStringLiteral("Laboral"));
            dir.Poner(iCalle, calles[azar.Entero(int(calles.size()))]);
            dir.Poner(iNro, QString::number(azar.Entre(1, 9000)));
            // Floor and flat are set together or left null together; the flat is a letter from A
            // to F.
            if (azar.Probabilidad(0.4)) {
                dir.Poner(iPiso, QString::number(azar.Entre(1, 15)));
                dir.Poner(iDpto, QString(QChar(u'A' + azar.Entero(6))));
            }
            dir.Poner(iCP, QString::number(azar.Entre(1000, 1900)));
            dir.Poner(iLocalidad, localidades[azar.Sesgado(int(localidades.size()))]);
            dir.Poner(iProvincia, QStringLiteral("Buenos Aires"));
            dir.Poner(iPais, QStringLiteral("Argentina"));
            dir.Insertar();
        }
        // Captures by reference, so controlComunicar goes on counting from one patient to the next
        // and paciente is the one of the current turn.
        const auto comunicar = [&](const QString& tipo, const QString& detalle) {
            com.Poner(iCControl, ++controlComunicar);
            com.Poner(iCPaciente, paciente);
            com.Poner(iCTipo, tipo);
            com.Poner(iDetalle, detalle);
            com.Insertar();
        };
        comunicar(QStringLiteral("Teléfono"),
                  QStringLiteral("11-4%1-%2").arg(digitos(azar, 3), digitos(azar, 4)));
        if (azar.Probabilidad(0.6))
            comunicar(QStringLiteral("Celular"),
                      QStringLiteral("15-%1-%2").arg(digitos(azar, 4), digitos(azar, 4)));
        if (azar.Probabilidad(0.3))
            comunicar(QStringLiteral("E-mail"),
                      QStringLiteral("paciente%1@correo.com.ar").arg(paciente));
        // From 0 to 6 entries, so some patients have no clinical history.
        const int entradas = azar.Entero(7);
        for (int k = 0; k < entradas; ++k) {
            hc.Poner(iHPaciente, paciente);
            // The minutes are 0, 10 and so on up to 50. Dates are drawn independently, so a
            // patient's entries are not written in date order.
            hc.Poner(iHFecha, QDateTime(fechaAlAzar(azar, PrimerDia(anios), UltimoDia()),
                                        QTime(azar.Entre(9, 19), azar.Entero(6) * 10)));
            hc.Poner(iTexto, historias[azar.Entero(int(historias.size()))]);
            hc.Insertar();
        }
    }

    const DefTabla& turnos = Definiciones::Tabla(QStringLiteral("Turnos"));
    const QString telefono = QStringLiteral("11-4%1-%2").arg(digitos(azar, 3), digitos(azar, 4));
    const QStringList& estados = NombresDePrueba::EstadosDeTurno();
    // Gives a field's position among the stored ones, which is how LeerFila and ActualizarFila lay
    // out a row. It finds the field in turnos.campos and then looks for that same address in the
    // list of pointers.
    const auto indice = [&](const char* campo) {
        return int(turnos.almacenados().indexOf(
            &turnos.campos[turnos.indiceCampo(QString::fromLatin1(campo))]));
    };
    const int iControl = indice("ControlPaciente1"), iPaciente = indice("Paciente1"),
              iTelefono = indice("TelefonoPaciente1"), iEstado = indice("EstadoPaciente1");
    for (const auto& [id, fecha] : libres) {
        QVector<QVariant> fila;
        // The whole row is read and only four values are replaced, so the date, the hour and the
        // over-appointment are written back as they were. A row that can't be read is passed over.
        if (!base.LeerFila(turnos, id, fila)) continue;
        fila[iControl] = masReservado;
        fila[iPaciente] = nombre;
        fila[iTelefono] = telefono;
        fila[iEstado] = estados[azar.Sesgado(int(estados.size()))];
        base.ActualizarFila(turnos, id, fila);
    }

    TTabla contador(base, QStringLiteral("Control.DB"));
    contador.Abrir();
    contador.Editar();
    // Each counter takes the last number given out, inside the same transaction, so it can't fall
    // out of step with the rows.
    contador.Campo(Campos::Control::ControlDirecciones).AsignarEntero(controlDirecciones);
    contador.Campo(Campos::Control::ControlComunicar).AsignarEntero(controlComunicar);
    contador.Grabar();
    contador.Cerrar();
    t.Confirmar();
    // Written patient by patient, so the time is the four's together.
    std::printf("  Direcciones %d, Comunicar %d, HistoriasClinicas %d filas; %d turnos de un "
                "paciente\n",
                dir.Filas(), com.Filas(), hc.Filas(), int(libres.size()));
    informar("Detalles de pacientes", dir.Filas() + com.Filas() + hc.Filas(), reloj);
    return true;
}

// What the cached file depends on besides this generator: the store's tables
// and indexes and the way it writes order keys.
QByteArray huellaDelAlmacen(const QString& carpeta)
{
    // Works in a scratch folder of its own, emptied first in case an interrupted run left
    // something there, and removed again before returning.
    QDir dir(carpeta + QStringLiteral("/Esquema"));
    dir.removeRecursively();
    QDir().mkpath(dir.path());
    const QString archivo = dir.filePath(NombreDelArchivo);
    {
        // The block closes the store before the file is opened again below to read its schema.
        TBaseSqlite base(archivo, dir.path());
        Practica::CrearPracticaVacia(base, QStringLiteral("x"), QStringLiteral("x"));
    }
    QByteArray texto;
    {
        TSqliteCrudo crudo(archivo);
        // Sorting by name keeps the text independent of the order in which things were created.
        // Indexes that SQLite makes by itself have a null sql and are left out.
        TSentenciaCruda q(
            crudo,
            QStringLiteral("SELECT sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY name"));
        while (q.Paso())
            texto += q.ColumnaTexto(0) + '\n';
    }
    dir.removeRecursively();
    // One sample value of each of these types, with accents, a leap day and negative numbers. If
    // the store began to write any of them differently in a key, the hash would change and the
    // practice would be generated again.
    const QList<TipoCampo> tipos{TipoCampo::Texto, TipoCampo::Texto,  TipoCampo::Fecha,
                                 TipoCampo::Hora,  TipoCampo::Entero, TipoCampo::Flotante};
    texto += ClaveDeOrden::Prefijo(tipos, {QStringLiteral("Ñáñez de la Peña"),
                                           QStringLiteral("María José"), QDate(2020, 2, 29),
                                           QTime(9, 10), -5, -1234.5})
                 .toUtf8();
    return QCryptographicHash::hash(texto, QCryptographicHash::Sha1).toHex();
}

} // namespace

// The week number decides for Sundays. 12 January 2020 falls in week 351265, which is odd, and has
// no slots; 19 January falls in week 351266 and has them.
bool TieneTurnos(const QDate& fecha)
{
    // Monday to Saturday, and every other Sunday (someone looked at it).
    return fecha.dayOfWeek() != 7 || (fecha.toJulianDay() / 7) % 2 == 0;
}

bool TieneMovimientos(const QDate& fecha)
{
    return fecha.dayOfWeek() != 7;
}

// Returns the paths of a practice ready to use. The mark joins Version, the years when they are
// not the usual number, and the store's fingerprint. A change to the generator that alters none of
// these leaves the cached file in use, so Version has to change with the generated data.
TPractica Preparar(const QString& carpeta, int anios)
{
    TPractica p;
    p.carpeta = carpeta;
    const QString datos = carpeta + QStringLiteral("/Datos");
    p.archivo = datos + u'/' + NombreDelArchivo;
    p.carpetaDeControl = carpeta + QStringLiteral("/Control");
    QDir().mkpath(datos);
    QDir().mkpath(p.carpetaDeControl);

    // The ten years' mark says nothing of years: it was made before there were others.
    const QByteArray marca =
        QByteArray("version ") + QByteArray::number(Version) +
        (anios == AniosDeHistoria ? QByteArray() : "\nanios " + QByteArray::number(anios)) +
        "\nalmacen " + huellaDelAlmacen(carpeta) + '\n';
    QFile archivoDeMarca(datos + u'/' + NombreDeLaMarca);
    // The mark must match byte for byte. A database without a mark, as left by a run stopped
    // between the rename and the writing of the mark, is built again.
    if (QFile::exists(p.archivo) && archivoDeMarca.open(QIODevice::ReadOnly) &&
        archivoDeMarca.readAll() == marca) {
        QElapsedTimer reloj;
        reloj.start();
        // A file whose mark matches may still lack the patients' details, so they are completed
        // here. When they are already there this returns false and nothing counts as generated.
        if (completarPacientes(p.archivo, p.carpetaDeControl, anios)) {
            p.generada = true;
            p.segundos = double(reloj.elapsed()) / 1000.0;
            std::printf("Pacientes completados en %.1f s\n", p.segundos);
            std::fflush(stdout);
        }
        return p;
    }
    // It may still be open from reading a mark that did not match, and it has to be closed before
    // being removed and opened again for writing.
    archivoDeMarca.close();

    std::printf("Generando la práctica de prueba en %s ...\n", qPrintable(p.archivo));
    std::fflush(stdout);
    QElapsedTimer reloj;
    reloj.start();
    // The -wal and -shm files belong to the database they were written with, so they go with it;
    // left behind, they would sit beside a different file of the same name. The mark goes too, so
    // it can't vouch for the new file before that is complete.
    for (const QString& f : {p.archivo, p.archivo + QStringLiteral("-wal"),
                             p.archivo + QStringLiteral("-shm"), archivoDeMarca.fileName()})
        QFile::remove(f);
    // Built under another name, so an interrupted run never leaves a file
    // that looks complete.
    const QString temporal = datos + QStringLiteral("/Generando.db");
    for (const QString& f :
         {temporal, temporal + QStringLiteral("-wal"), temporal + QStringLiteral("-shm")})
        QFile::remove(f);
    generar(temporal, p.carpetaDeControl, anios);
    // QFile::rename doesn't overwrite, so this relies on the old file having been removed above.
    if (!QFile::rename(temporal, p.archivo))
        throw std::runtime_error("no se pudo renombrar la práctica generada");
    // Written only after the rename, so a mark on disk implies a database that was filled to the
    // end. A partial write counts as a failure.
    if (!archivoDeMarca.open(QIODevice::WriteOnly) || archivoDeMarca.write(marca) != marca.size())
        throw std::runtime_error("no se pudo escribir la marca de la práctica generada");
    archivoDeMarca.close();
    // Comes after the mark on purpose: if it is interrupted, the next run accepts the file and
    // completes it through the branch above instead of generating everything again.
    completarPacientes(p.archivo, p.carpetaDeControl, anios);
    p.generada = true;
    p.segundos = double(reloj.elapsed()) / 1000.0;
    std::printf("Práctica generada en %.1f s\n", p.segundos);
    std::fflush(stdout);
    return p;
}

} // namespace GeneradorDePractica
