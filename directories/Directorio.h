#pragma once

#include "PanelDeTrabajo.h"

#include <QLatin1StringView>
#include <QList>
#include <QString>

class TDataSource;
class TModulo;
class TTabla;

// What tells one directory from another: its table and data source, the
// name field it is ordered and searched by, the boxes of its general page,
// the names of its controls and how its messages name an entry.
struct TDirectorio
{
    struct TCaja
    {
        QString etiqueta;
        QString nombre;
        QLatin1StringView campo;
    };

    QString panel;
    TTabla* tabla;
    TDataSource* fuente;
    QLatin1StringView campoNombre;
    QString tituloDeColumna;
    QString grilla;
    QString buscar;
    QString paginas;
    QList<TCaja> cajas;
    QString grillaDirecciones;
    QString grillaComunicar;
    QString separador;
    // "del laboratorio", "de la obra social": after "El registro".
    QString delRegistro;
    // "Laboratorios": after "No existen registros de".
    QString plural;
    TPanelDeTrabajo::TRamas ramas;

    static TDirectorio Laboratorios(TModulo& modulo);
    static TDirectorio ObrasSociales(TModulo& modulo);
    static TDirectorio Proveedores(TModulo& modulo);
    static TDirectorio Tarjetas(TModulo& modulo);
};
