/*
 * Sets up a day book on a practice of its own, drives its panel, and reads back what was stored.
 * Settings go to files in the practice's folder, patients and bookings through the module's
 * tables; stored rows are read through a separate TTabla on the same base, so a check leaves the
 * cursor of tTurnos where it was. The length code must be written before a date is first shown,
 * since a date already built keeps its slots.
 */
#include "LibroDePrueba.h"

#include "ArchivoIni.h"
#include "Configuracion.h"
#include "ErrorDeBaseDeDatos.h"
#include "ListaDeOpciones.h"
#include "ModeloDeTurnos.h"
#include "Practica.h"
#include "Tabla.h"

#include <QCalendarWidget>
#include <QDir>
#include <QTableView>
#include <QtTest>

TLibroDePrueba::TLibroDePrueba(const QString& motor)
    : TPantallaDePrueba(motor), ahora(QDate(2030, 1, 15), QTime(10, 17))
{
    GuardarEstados(
        {QStringLiteral("Confirmado"), QStringLiteral("Asistio"), QStringLiteral("Ausente")});
    selector = std::make_unique<TSeleccionarPaciente>(*modulo);
    editor = std::make_unique<TCargarTurno>(*modulo, *selector, Carpeta());
    panel = std::make_unique<TPanelTurnos>(*modulo, *editor, Carpeta());
    // The lambda reads ahora at each call, so a test that assigns a new time after construction
    // changes what the panel takes as now.
    panel->EstablecerReloj([this] { return ahora; });
}

TLibroDePrueba::~TLibroDePrueba()
{
    // Each object goes before the one it was built on: the panel was given the editor, and the
    // editor the selector.
    panel.reset();
    editor.reset();
    selector.reset();
}

void TLibroDePrueba::EscribirDuracion(int codigo)
{
    TArchivoIni(Carpeta() + QStringLiteral("Sistema.Ini"))
        .EscribirEntero(QStringLiteral("Turnos"), QStringLiteral("Duracion"), codigo);
}

void TLibroDePrueba::EscribirHorario(const QString& dia, int limite, int hora, int minuto)
{
    TConfiguracion c(Carpeta());
    c.EscribirHora(dia, limite, hora);
    c.EscribirMinuto(dia, limite, minuto);
}

void TLibroDePrueba::GuardarEstados(const QStringList& estados)
{
    QDir(Carpeta()).mkpath(QStringLiteral("Datos"));
    GuardarLista(Carpeta() + QString::fromUtf8(ListasDeOpciones[ListaEstadoDeTurnos].archivo),
                 estados);
}

void TLibroDePrueba::Mostrar(const QDate& fecha)
{
    // The calendar signals only a change of date, so showing the selected date again does nothing
    // until another date has been shown.
    panel->TurnoActivo->setSelectedDate(fecha);
}

int TLibroDePrueba::AgregarPaciente(const QString& apellido, const QString& nombre,
                                    const QList<QPair<QString, QString>>& comunicaciones,
                                    int predeterminada)
{
    TTabla& p = *modulo->tPacientes;
    p.Agregar();
    p.Campo(QStringLiteral("Apellido")).AsignarTexto(apellido);
    p.Campo(QStringLiteral("Nombre")).AsignarTexto(nombre);
    p.Grabar();
    const int control = p.Campo(QStringLiteral("Control")).ComoEntero();
    TTabla& c = *modulo->tComunicar;
    int elegida = 0;
    for (int i = 0; i < comunicaciones.size(); ++i) {
        // Numbers stay distinct for up to ten communications per patient: control 3 gives 1030 to
        // 1039, and an eleventh would take 1040, the first of control 4.
        const int numero = 1000 + control * 10 + i;
        c.AgregarConValores({numero, control, comunicaciones[i].first, comunicaciones[i].second});
        if (i == predeterminada) elegida = numero;
    }
    if (elegida != 0) {
        p.Editar();
        p.Campo(QStringLiteral("Telefono")).AsignarEntero(elegida);
        p.Grabar();
    }
    return control;
}

QStringList TLibroDePrueba::HorasGuardadas(const QDate& fecha)
{
    TTabla t(modulo->Base(), QStringLiteral("Turnos.db"));
    t.Abrir();
    t.EstablecerRango({fecha}, {fecha});
    QStringList horas;
    for (t.Primero(); !t.FinDeDatos(); t.Siguiente())
        horas << t.Campo(QStringLiteral("Hora")).ComoHora().toString(QStringLiteral("HH:mm"));
    return horas;
}

QHash<QString, QString> TLibroDePrueba::TurnoGuardado(const QDate& fecha, const QTime& hora)
{
    TTabla t(modulo->Base(), QStringLiteral("Turnos.db"));
    t.Abrir();
    QHash<QString, QString> fila;
    // A missing slot gives an empty hash, whose lookups yield empty text just as blank fields do.
    if (!t.BuscarClave({fecha, hora})) return fila;
    for (int i = 0; i < t.CantidadDeCampos(); ++i)
        if (!t.Campo(i).EsCalculado()) fila.insert(t.Campo(i).Nombre(), t.Campo(i).ComoTexto());
    return fila;
}

int TLibroDePrueba::NotasGuardadas(const QDate& fecha)
{
    TTabla t(modulo->Base(), QStringLiteral("Notas.db"));
    t.Abrir();
    t.EstablecerRango({fecha}, {fecha});
    return t.CantidadDeRegistros();
}

void TLibroDePrueba::Reservar(const QTime& hora, const QHash<QString, QVariant>& valores)
{
    TTabla& t = *modulo->tTurnos;
    const TDataSet::Marca marca = t.TomarMarca();
    // A failed check returns from this helper only, with nothing written; the calling test runs
    // on.
    QVERIFY(t.BuscarClave({panel->FechaActiva(), hora}));
    t.Editar();
    for (auto it = valores.begin(); it != valores.end(); ++it)
        t.Campo(it.key()).AsignarValor(it.value());
    t.Grabar();
    try {
        t.IrAMarca(marca);
    } catch (const ErrorDeBaseDeDatos&) {
        // Booked, the slot left the free-slot list: the nearest shown one
        // takes its place, as after any change seen on refresh.
        t.Refrescar();
    }
}

void TLibroDePrueba::ElegirTurno(const QTime& hora)
{
    TModeloDeTurnos* m = panel->Modelo();
    const QString buscada = hora.toString(QStringLiteral("HH:mm"));
    for (int fila = 0; fila < m->rowCount(); ++fila) {
        if (m->data(m->index(fila, 0)).toString() == buscada) {
            panel->GrillaTurnos->setCurrentIndex(m->index(fila, 1));
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("No hay turno a las %1").arg(buscada)));
}

QString TLibroDePrueba::HoraActual() const
{
    // Reads the row tTurnos stands on, not the grid's selection.
    return modulo->tTurnos->Campo(QStringLiteral("fHora")).ComoTexto();
}
