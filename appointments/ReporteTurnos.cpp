/*
 * Lays the daily report out once, in the constructor, and fills it from a copy of the day taken at
 * each preview. Previsualizar first has Preparar copy the caption, the working hours and the rows,
 * then starts QuickRep, whose callbacks walk the copy with a single index, actual_. The detail
 * labels and the shading both read the line under that index, so they depend on SiguienteRegistro
 * having returned true before them.
 */
#include "ReporteTurnos.h"

#include "LetrasDeReporte.h"
#include "Membrete.h"
#include "Modulo.h"
#include "PanelTurnos.h"
#include "VistaPrevia.h"

namespace {

constexpr double AltoDelTitulo = 11.9;
constexpr double AltoDelDetalle = 4.8;
// Size of one read in leerTurnos, which also takes a block shorter than this as the last one.
constexpr int FilasPorLectura = 200;

} // namespace

TReporteTurnos::TReporteTurnos(TModulo& modulo, TVistaPrevia& vistaPrevia, QObject* padre)
    : QObject(padre), QuickRep(QStringLiteral("Reporte de turnos diarios")), modulo_(modulo),
      vistaPrevia_(vistaPrevia)
{
    using LetrasDeReporte::Arial;
    using LetrasDeReporte::Estilo;
    Membrete::Armar(QuickRep, *modulo_.tProfesional);
    const double ancho = QuickRep.Formato.AreaImprimibleMm().width();

    TBanda& titulo = QuickRep.BandaDeTitulo;
    titulo.Habilitada = true;
    titulo.AltoMm = AltoDelTitulo;
    // The text stays empty here because the date is known only when a day is prepared;
    // QuickRepStartPage fills it in.
    lTitulo = &titulo.AgregarEtiqueta(QStringLiteral("lTitulo"), {0, 0.8, ancho, 5.3}, QString(),
                                      Arial(12, Estilo::Negrita), Qt::AlignHCenter);
    titulo.AgregarEtiqueta(QStringLiteral("lColumnaHora"), {1.9, 6.1, 13.2, 4.5},
                           QStringLiteral("Hora"), Arial(10), Qt::AlignHCenter);
    titulo.AgregarEtiqueta(QStringLiteral("lColumnaPaciente"), {18.5, 6.1, 83.9, 4.5},
                           QStringLiteral("Paciente"), Arial(10), Qt::AlignHCenter);
    titulo.AgregarEtiqueta(QStringLiteral("lColumnaSobreturno"), {104.0, 6.1, 83.3, 4.5},
                           QStringLiteral("Sobreturno"), Arial(10), Qt::AlignHCenter);
    titulo.AgregarLineaInferior();

    TBanda& detalle = QuickRep.Detalle;
    detalle.Habilitada = true;
    detalle.AltoMm = AltoDelDetalle;
    // The labels are transparent: the band's shading shows through them.
    auto dato = [&](const QString& nombre, double izquierda, double anchoDeEtiqueta,
                    QString TLinea::*campo, const QFont& letra, Qt::Alignment alineacion) {
        TEtiqueta& e = detalle.AgregarEtiqueta(nombre, {izquierda, 0.3, anchoDeEtiqueta, 4.5},
                                               QString(), letra, alineacion);
        // campo is captured by value because the function runs after this lambda's parameters are
        // gone. The line is looked up at each call, so one label serves the whole day.
        e.Dato = [this, campo] { return actual().*campo; };
        return &e;
    };
    lHora = dato(QStringLiteral("lHora"), 1.9, 13.2, &TLinea::hora, Arial(10, Estilo::Negrita),
                 Qt::AlignHCenter);
    lPaciente1 = dato(QStringLiteral("lPaciente1"), 18.5, 45.0, &TLinea::paciente1, Arial(10),
                      Qt::AlignLeft);
    dato(QStringLiteral("lTelefonoPaciente1"), 65.1, 37.0, &TLinea::telefono1, Arial(10),
         Qt::AlignLeft);
    dato(QStringLiteral("lPaciente2"), 104.0, 45.0, &TLinea::paciente2, Arial(10), Qt::AlignLeft);
    dato(QStringLiteral("lTelefonoPaciente2"), 150.5, 37.0, &TLinea::telefono2, Arial(10),
         Qt::AlignLeft);
    detalle.AgregarLinea(QLineF(17.2, 0, 17.2, AltoDelDetalle), 0.2);
    detalle.AgregarLinea(QLineF(103.2, 0, 103.2, AltoDelDetalle), 0.2);
    detalle.AntesDeImprimir = [this](TBanda& banda, bool& imprimir) {
        bDetalleBeforePrint(banda, imprimir);
    };

    QuickRep.AlComenzar = [this] { actual_ = -1; };
    QuickRep.SiguienteRegistro = [this] { return ++actual_ < lineas_.size(); };
    QuickRep.CantidadDeRegistros = [this] { return int(lineas_.size()); };
    QuickRep.AlComenzarPagina = [this](int pagina) { QuickRepStartPage(pagina); };
    QuickRep.AlPrevisualizar = [this] { QuickRepPreview(); };
}

void TReporteTurnos::Previsualizar(const TPanelTurnos& libro)
{
    Preparar(libro);
    QuickRep.Previsualizar();
}

void TReporteTurnos::Preparar(const TPanelTurnos& libro)
{
    encabezado_ = libro.TextoDeSeleccion();
    horario_ = libro.Horario();
    leerTurnos();
}

void TReporteTurnos::leerTurnos()
{
    // The rows the day book's grid shows, in its order, read without moving
    // its current row.
    lineas_.clear();
    TDataSet& t = *modulo_.tTurnos;
    // lineas_ is already empty here, so a closed table gives a report without lines instead of the
    // lines of the day prepared before.
    if (!t.Activo()) return;
    // The positions are looked up once for the whole read. value() gives an invalid QVariant,
    // hence an empty text, for a position the row lacks.
    const int hora = t.Campo(Campos::Turnos::fHora).Indice();
    const int paciente1 = t.Campo(Campos::Turnos::Paciente1).Indice();
    const int telefono1 = t.Campo(Campos::Turnos::TelefonoPaciente1).Indice();
    const int paciente2 = t.Campo(Campos::Turnos::Paciente2).Indice();
    const int telefono2 = t.Campo(Campos::Turnos::TelefonoPaciente2).Indice();
    QVector<Fila> leidas = t.LeerFilas(nullptr, TSentido::Adelante, FilasPorLectura);
    while (!leidas.isEmpty()) {
        for (const Fila& f : leidas)
            lineas_.append({f.valores.value(hora).toString(), f.valores.value(paciente1).toString(),
                            f.valores.value(telefono1).toString(),
                            f.valores.value(paciente2).toString(),
                            f.valores.value(telefono2).toString()});
        // A short block ends the read without another query: 144 rows take one read. Exactly 200
        // rows take a second one, which comes back empty and ends the loop.
        if (leidas.size() < FilasPorLectura) break;
        const Fila ultima = leidas.last();
        leidas = t.LeerFilas(&ultima, TSentido::Adelante, FilasPorLectura);
    }
}

void TReporteTurnos::QuickRepStartPage(int)
{
    // Only the first page has the title band, so only it shows the day.
    lTitulo->Texto = encabezado_;
}

void TReporteTurnos::bDetalleBeforePrint(TBanda& banda, bool&)
{
    // The day book's rules for working hours; nothing else colours a line.
    TCeldaDeTurno celda;
    // Only the column and the hour are filled in, so the colour is asked for as if for the hour
    // cell and then applied to the whole band.
    celda.columna = TCeldaDeTurno::Hora;
    celda.fHora = actual().hora;
    banda.Fondo = ColoresDeTurnos::ColorDeCelda(celda, horario_, false);
}

void TReporteTurnos::QuickRepPreview()
{
    // encabezado_ starts with a space, so the title reads "Turnos - Lunes 5 de Enero del 2004".
    vistaPrevia_.MostrarReporte(QuickRep, *modulo_.tProfesional,
                                QStringLiteral("Turnos -") + encabezado_);
}
