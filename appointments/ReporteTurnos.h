#pragma once

#include "ColoresDeTurnos.h"
#include "Reporte.h"

#include <QObject>
#include <QString>
#include <QVector>

class TModulo;
class TPanelTurnos;
class TVistaPrevia;

// The daily appointments report: one line per slot of the day the day book
// shows (the same rows, with its free-slot filter), with the time, the
// appointment and the over-appointment, under the letterhead; lines outside
// the working hours shaded as in the day book.
class TReporteTurnos : public QObject
{
    Q_OBJECT

public:
    TReporteTurnos(TModulo& modulo, TVistaPrevia& vistaPrevia, QObject* padre = nullptr);

    // "Imprimir" under "Turnos": the preview of the day `libro` shows.
    void Previsualizar(const TPanelTurnos& libro);
    // What the pages are produced from: the day `libro` shows, its working
    // hours and its rows, as they are now. Previsualizar starts with it.
    void Preparar(const TPanelTurnos& libro);

    TReporte QuickRep;
    TEtiqueta* lTitulo;
    TEtiqueta* lHora;
    TEtiqueta* lPaciente1;

    // Handlers of the report.
    void QuickRepStartPage(int pagina);
    void bDetalleBeforePrint(TBanda& banda, bool& imprimir);
    void QuickRepPreview();

private:
    struct TLinea
    {
        QString hora, paciente1, telefono1, paciente2, telefono2;
    };
    void leerTurnos();
    const TLinea& actual() const { return lineas_.at(actual_); }

    TModulo& modulo_;
    TVistaPrevia& vistaPrevia_;
    // What the day book showed when the preview was asked for: the pages
    // are produced from it, whatever the book shows meanwhile.
    QString encabezado_;
    THorarioDelDia horario_;
    QVector<TLinea> lineas_;
    qsizetype actual_ = -1;
};
