// Two workstations kept open side by side through a stretch of a practice's
// work, on both engines: this process runs the whole program with its main
// window on screen, while a second process (aux_puesto_vecino), another
// workstation, adds, renames and deletes patients, books and frees slots and
// adds and deletes cash movements, in a fixed pseudo-random order. Between
// the steps this copy moves between the patients' list, the day book of the
// date last booked and the cash book; after every step the grid on screen
// holds, within the time another copy's commit takes to arrive, the rows the
// database holds: as many, with the same texts, in the same order, the
// database read through a connection of the test's own. The user of this copy
// clicks a row of the list now and then, or looks a patient up, so the place
// is anywhere in it.
//
// The stretch is 60 steps; PRELVO_DOS_PUESTOS_MINUTOS=<n> makes it run for
// that many minutes instead, for a long run by hand.
#include "Campos.h"
#include "Definiciones.h"
#include "Formatos.h"
#include "NombresSql.h"
#include "PanelCaja.h"
#include "PanelDatosPacientes.h"
#include "PanelTurnos.h"
#include "ProcesosAuxiliares.h"
#include "ProgramaDePrueba.h"
#include "Teclado.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableView>
#include <QToolButton>

#include <functional>

namespace {

// How long another copy's commit may take to show: the goal is under a
// second; the bound is generous for a loaded machine.
constexpr int LlegadaMs = 10000;
constexpr int PasosPorDefecto = 60;
constexpr quint32 Semilla = 20240611;

enum class TVista
{
    Pacientes,
    Turnos,
    Caja
};

QString NombreDeVista(TVista v)
{
    switch (v) {
    case TVista::Pacientes:
        return QStringLiteral("Pacientes - Datos");
    case TVista::Turnos:
        return QStringLiteral("Turnos");
    case TVista::Caja:
        return QStringLiteral("Caja - Movimientos");
    }
    return {};
}

// Every row of a grid as its model gives it, the cells joined.
QStringList FilasDeLaGrilla(const QTableView* grilla)
{
    const QAbstractItemModel* m = grilla->model();
    QStringList filas;
    for (int f = 0; f < m->rowCount(); ++f) {
        QStringList celdas;
        for (int c = 0; c < m->columnCount(); ++c)
            celdas << m->index(f, c).data().toString();
        filas << celdas.join(QStringLiteral(" | "));
    }
    return filas;
}

QString Id(const QString& nombre)
{
    return TBaseDeDatos::Id(nombre);
}

// The key column of a table's order, which the store sorts by (ties by row id).
QString OrdenDe(const QString& tabla)
{
    return Id(Definiciones::Tabla(tabla).ordenes.first().columnaClave()) + QStringLiteral(", ") +
           Id(QStringLiteral("IdFila"));
}

QStringList LeerFilas(TBaseDeDatos& base, const QString& sql, const QVariantList& parametros,
                      const std::function<QString(const TLectorDeFilas&)>& fila)
{
    QStringList filas;
    base.Leer(sql, parametros, [&](const TLectorDeFilas& l) { filas << fila(l); });
    return filas;
}

// What each grid should show, as the database holds it.
QStringList PacientesGuardados(TBaseDeDatos& base)
{
    using namespace Campos::Pacientes;
    return LeerFilas(base,
                     QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %4")
                         .arg(NombreSql(Apellido), NombreSql(Nombre), NombreSql(Tablas::Pacientes),
                              OrdenDe(Tablas::Pacientes)),
                     {}, [](const TLectorDeFilas& l) {
                         return l.Valor(0).toString().trimmed() + QStringLiteral(", ") +
                                l.Valor(1).toString().trimmed();
                     });
}

QStringList TurnosGuardados(TBaseDeDatos& base, const QDate& fecha)
{
    using namespace Campos::Turnos;
    return LeerFilas(base,
                     QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ? ORDER BY %6")
                         .arg(NombreSql(Hora), NombreSql(Paciente1), NombreSql(Paciente2),
                              NombreSql(Tablas::Turnos), NombreSql(Fecha), OrdenDe(Tablas::Turnos)),
                     {base.AValorSql(TipoCampo::Fecha, fecha)}, [&](const TLectorDeFilas& l) {
                         const QTime hora = base.DeValorSql(TipoCampo::Hora, l.Valor(0)).toTime();
                         return QStringList{hora.toString(QStringLiteral("HH:mm")),
                                            l.Valor(1).toString(), l.Valor(2).toString()}
                             .join(QStringLiteral(" | "));
                     });
}

QStringList MovimientosGuardados(TBaseDeDatos& base)
{
    using namespace Campos::MovimientosDeCaja;
    return LeerFilas(
        base,
        QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 ORDER BY %6")
            .arg(NombreSql(Fecha), NombreSql(Paciente), NombreSql(Detalle), NombreSql(Importe),
                 NombreSql(Tablas::MovimientosDeCaja), OrdenDe(Tablas::MovimientosDeCaja)),
        {}, [&](const TLectorDeFilas& l) {
            const QDate fecha = base.DeValorSql(TipoCampo::Fecha, l.Valor(0)).toDate();
            const double importe = l.Valor(3).toDouble();
            return QStringList{Formatos::TextoDeFecha(fecha), l.Valor(1).toString(),
                               l.Valor(2).toString(),
                               importe >= 0 ? Formatos::TextoDeImporte(importe) : QString(),
                               importe < 0 ? Formatos::TextoDeImporte(-importe) : QString()}
                .join(QStringLiteral(" | "));
        });
}

// Values of one column of stored rows.
QList<int> Controles(TBaseDeDatos& base, const QString& tabla, const QString& campo)
{
    QList<int> controles;
    base.Leer(QStringLiteral("SELECT %1 FROM %2").arg(Id(campo), Id(tabla)), {},
              [&](const TLectorDeFilas& l) { controles << l.Valor(0).toInt(); });
    return controles;
}

// A patient's name as the day book and the cash book write it.
QString NombreDelPaciente(TBaseDeDatos& base, int control)
{
    using namespace Campos::Pacientes;
    const QStringList nombres =
        LeerFilas(base,
                  QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                      .arg(NombreSql(Apellido), NombreSql(Nombre), NombreSql(Tablas::Pacientes),
                           NombreSql(Control)),
                  {control}, [](const TLectorDeFilas& l) {
                      return l.Valor(0).toString() + QStringLiteral(", ") + l.Valor(1).toString();
                  });
    return nombres.value(0);
}

// Where two lists of rows first part, for the failure message.
QString Diferencia(const QStringList& enPantalla, const QStringList& guardadas)
{
    int i = 0;
    while (i < enPantalla.size() && i < guardadas.size() && enPantalla[i] == guardadas[i])
        ++i;
    return QStringLiteral("la grilla muestra %1 filas y la base tiene %2; desde la fila %3, "
                          "grilla: [%4], base: [%5]")
        .arg(enPantalla.size())
        .arg(guardadas.size())
        .arg(i)
        .arg(enPantalla.mid(i, 4).join(QStringLiteral("; ")),
             guardadas.mid(i, 4).join(QStringLiteral("; ")));
}

// Names in several spellings the order must bring together (letter case,
// accents, ñ) and keep apart by when they were added.
const QStringList Apellidos = {"Pérez",   "perez", "Núñez",  "Nunez",  "Nuñez",     "Álvarez",
                               "alvarez", "Gómez", "Zapata", "Ibáñez", "Echeverría"};
const QStringList Nombres = {"Ana", "Juan", "Eva", "Zoe", "Íñigo", "María"};

// The work of the day, one step at a time.
class TJornada
{
public:
    TJornada(TProgramaDePrueba& programa, TBaseDeDatos& base, TProcesoAuxiliar& otro)
        : f_(programa.Forma()), base_(base), otro_(otro), azar_(Semilla), hoy_(QDate::currentDate())
    {
        for (int d = 0; d < 3; ++d)
            fechas_ << hoy_.addDays(d);
        fechaDelLibro_ = hoy_;
    }

    // One step of the other workstation: its order and its answer.
    QString Paso()
    {
        const QList<int> pacientes =
            Controles(base_, Tablas::Pacientes, Campos::Pacientes::Control);
        const QList<int> movimientos =
            Controles(base_, Tablas::MovimientosDeCaja, Campos::MovimientosDeCaja::Control);
        // Kept around a day's size: more added while few, more deleted while many.
        const int n = int(pacientes.size());
        const int m = int(movimientos.size());
        const int pesos[] = {n < 25 ? 20 : 6,      // add a patient
                             n > 0 ? 10 : 0,       // rename one
                             n > 10 ? 10 : n > 0,  // delete one
                             22,                   // book a slot
                             10,                   // free one
                             m < 25 ? 18 : 6,      // add a cash movement
                             m > 10 ? 10 : m > 0}; // delete one
        int total = 0;
        for (int w : pesos)
            total += w;
        int tirada = azar_.bounded(total);
        int accion = 0;
        while (tirada >= pesos[accion])
            tirada -= pesos[accion++];
        auto uno = [&](const QList<int>& l) { return l.at(azar_.bounded(int(l.size()))); };
        const QDate fecha = fechas_.at(azar_.bounded(int(fechas_.size())));
        const QString iso = fecha.toString(Qt::ISODate);
        switch (accion) {
        case 0:
            return pedir(QStringLiteral("agregar %1 %2")
                             .arg(Apellidos.at(azar_.bounded(int(Apellidos.size()))),
                                  Nombres.at(azar_.bounded(int(Nombres.size())))));
        case 1:
            return pedir(QStringLiteral("renombrar %1 %2")
                             .arg(uno(pacientes))
                             .arg(Apellidos.at(azar_.bounded(int(Apellidos.size())))));
        case 2:
            return pedir(QStringLiteral("borrar %1").arg(uno(pacientes)));
        case 3: {
            fechaReservada_ = fecha;
            const int control = pacientes.isEmpty() ? 0 : uno(pacientes);
            return pedir(QStringLiteral("reservar %1 %2 %3 %4")
                             .arg(iso)
                             .arg(azar_.bounded(48))
                             .arg(control)
                             .arg(control ? NombreDelPaciente(base_, control)
                                          : QStringLiteral("Llamó sin ficha")));
        }
        case 4:
            return pedir(QStringLiteral("liberar %1 %2").arg(iso).arg(azar_.bounded(1000)));
        case 5: {
            const bool entrada = azar_.bounded(4) != 0;
            const qint64 centavos = (1 + azar_.bounded(500000)) * (entrada ? 1 : -1);
            return pedir(QStringLiteral("cobrar %1 %2 %3 %4")
                             .arg(hoy_.addDays(-azar_.bounded(3)).toString(Qt::ISODate))
                             .arg(centavos)
                             .arg(entrada ? QStringLiteral("Consulta") : QStringLiteral("Insumos"))
                             .arg(pacientes.isEmpty() ? QStringLiteral("Mostrador")
                                                      : NombreDelPaciente(base_, uno(pacientes))));
        }
        default:
            return pedir(QStringLiteral("anular %1").arg(uno(movimientos)));
        }
    }

    // Now and then the user goes to another view.
    TVista VistaSiguiente()
    {
        if (azar_.bounded(3) != 0) return vista_;
        return TVista((int(vista_) + 1 + azar_.bounded(2)) % 3);
    }

    // Through the navigation bar, as the user does; the day book on the
    // date last booked.
    void Mostrar(TVista vista)
    {
        vista_ = vista;
        QPushButton* cabecera = vista == TVista::Pacientes ? f_.Header2
                                : vista == TVista::Turnos  ? f_.Header1
                                                           : f_.Header3;
        QToolButton* boton = vista == TVista::Pacientes ? f_.Button2
                             : vista == TVista::Turnos  ? f_.Button1
                                                        : f_.Button4;
        QTest::mouseClick(cabecera, Qt::LeftButton);
        QVERIFY(boton->isVisible());
        QTest::mouseClick(boton, Qt::LeftButton);
        if (vista == TVista::Turnos && fechaReservada_.isValid()) {
            fechaDelLibro_ = fechaReservada_;
            f_.pTurnos->TurnoActivo->setSelectedDate(fechaDelLibro_);
        }
        QVERIFY(Grilla()->isVisible());
        QCOMPARE(f_.pTurnos->FechaActiva(), fechaDelLibro_);
    }

    TVista Vista() const { return vista_; }

    // Now and then the user clicks a row of the list on screen, or looks a
    // patient up by the first letters of the surname, so that the other
    // copy's changes come with the place anywhere in the list, not only on
    // its first row.
    void QuizasMoverse()
    {
        QTableView* grilla = Grilla();
        const int filas = grilla->model()->rowCount();
        if (filas == 0 || azar_.bounded(2) != 0) return;
        if (vista_ == TVista::Pacientes && azar_.bounded(2) == 0) {
            QLineEdit* buscado = f_.pDatosPacientes->PacienteBuscado;
            buscado->clear();
            const QString apellido = Apellidos.at(azar_.bounded(int(Apellidos.size())));
            Teclear(buscado, apellido.left(1 + azar_.bounded(3)).toLower());
            return;
        }
        const QModelIndex indice = grilla->model()->index(azar_.bounded(filas), 0);
        grilla->scrollTo(indice);
        QTest::mouseClick(grilla->viewport(), Qt::LeftButton, {},
                          grilla->visualRect(indice).center());
    }

    QTableView* Grilla() const
    {
        switch (vista_) {
        case TVista::Pacientes:
            return f_.pDatosPacientes->GrillaPacientes;
        case TVista::Turnos:
            return f_.pTurnos->GrillaTurnos;
        case TVista::Caja:
            break;
        }
        return static_cast<TPanelCaja*>(f_.pMovimientosCaja)->GrillaCaja;
    }

    QStringList Guardadas() const
    {
        switch (vista_) {
        case TVista::Pacientes:
            return PacientesGuardados(base_);
        case TVista::Turnos:
            return TurnosGuardados(base_, fechaDelLibro_);
        case TVista::Caja:
            break;
        }
        return MovimientosGuardados(base_);
    }

    QString Donde() const
    {
        return vista_ == TVista::Turnos
                   ? NombreDeVista(vista_) + u' ' + fechaDelLibro_.toString(Qt::ISODate)
                   : NombreDeVista(vista_);
    }

    QStringList hechos; // what the other workstation did, step by step

private:
    QString pedir(const QString& orden)
    {
        const QString respuesta = otro_.Pedir(orden);
        hechos << orden + QStringLiteral(" -> ") + respuesta;
        return respuesta;
    }

    TFormaPrincipal& f_;
    TBaseDeDatos& base_;
    TProcesoAuxiliar& otro_;
    QRandomGenerator azar_;
    QDate hoy_;
    QList<QDate> fechas_;
    QDate fechaReservada_;
    QDate fechaDelLibro_;
    TVista vista_ = TVista::Turnos;
};

} // namespace

class PruebaProcesosDosPuestos : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }

    void lasGrillasMuestranLoGuardado()
    {
        TProgramaDePrueba p(PracticaTemporal::Profesional, PracticaTemporal::MotorActual());
        p.Mostrar();
        // The rows the test reads, through a connection apart from the program's.
        const std::unique_ptr<TBaseDeDatos> base = p.AbrirBase();
        TProcesoAuxiliar otro(QStringLiteral("aux_puesto_vecino"), p.ArgumentosDeCopia());
        QCOMPARE(otro.Leer(), QStringLiteral("LISTO"));
        // The server's listening session connects as the event loop runs.
        QTRY_VERIFY_WITH_TIMEOUT(p.Modulo().Base().SiguiendoCambios(), LlegadaMs);
        QVERIFY(!p.Forma().pTurnos->ActivarFiltro->isChecked()); // every slot is listed

        const int minutos = qEnvironmentVariableIntValue("PRELVO_DOS_PUESTOS_MINUTOS");
        QElapsedTimer reloj;
        reloj.start();
        TJornada jornada(p, *base, otro);
        jornada.Mostrar(TVista::Pacientes);
        if (QTest::currentTestFailed()) return;
        for (int paso = 1;
             minutos > 0 ? reloj.elapsed() < qint64(minutos) * 60000 : paso <= PasosPorDefecto;
             ++paso) {
            const QString respuesta = jornada.Paso();
            QVERIFY2(!respuesta.isEmpty() && !respuesta.startsWith(u"ERROR") &&
                         !respuesta.startsWith(u"BLOQUEADO"),
                     qPrintable(jornada.hechos.last() + u' ' + otro.Errores()));
            if (const TVista v = jornada.VistaSiguiente(); v != jornada.Vista()) {
                jornada.Mostrar(v);
                if (QTest::currentTestFailed()) return;
            }
            QStringList enPantalla, guardadas;
            QTRY_VERIFY2_WITH_TIMEOUT((enPantalla = FilasDeLaGrilla(jornada.Grilla())) ==
                                          (guardadas = jornada.Guardadas()),
                                      qPrintable(QStringLiteral("paso %1 (%2), en %3: %4")
                                                     .arg(paso)
                                                     .arg(jornada.hechos.last(), jornada.Donde(),
                                                          Diferencia(enPantalla, guardadas))),
                                      LlegadaMs);
            jornada.QuizasMoverse();
        }
        qInfo("%lld pasos en %lld ms", qint64(jornada.hechos.size()), reloj.elapsed());
        QCOMPARE(p.Operador.errores, QStringList());
        otro.Escribir(QStringLiteral("salir"));
        QVERIFY(otro.EsperarFin(LlegadaMs));
    }
};

QTEST_MAIN(PruebaProcesosDosPuestos)
#include "test_procesos_dos_puestos.moc"
