#pragma once

#include "CampoAntiguo.h"
#include "PaginaDeCodigos.h"

#include <QByteArray>
#include <QList>
#include <QString>

// What the header of an old table says: where its rows are and what they
// hold. Every number is checked against the file's size and against the
// others before any row is read, so a damaged header is refused here.
struct CabeceraDeTabla
{
    int largoDeFila = 0;
    int largoDeCabecera = 0;
    int largoDeBloque = 0;
    qint64 cantidadDeFilas = 0;
    int primerBloque = 0;
    int version = 0;
    QList<CampoAntiguo> campos;
    PaginaDeCodigos pagina = *PaginaDeCodigos::Para(437);

    // `inicio` holds the header's bytes (at least the header, or the whole
    // file when it is shorter); `tamanoDelArchivo` is the file's size and
    // `nombre` names it in the messages. Throws ErrorDeTablaAntigua.
    static CabeceraDeTabla Leer(const QByteArray& inicio, qint64 tamanoDelArchivo,
                                const QString& nombre);
};
