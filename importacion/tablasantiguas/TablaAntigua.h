#pragma once

#include "CabeceraDeTabla.h"
#include "FilaAntigua.h"
#include "MemosAntiguos.h"

#include <QFile>
#include <QString>
#include <memory>

// An old table (.db), opened read-only, and its memo file (.mb) when its
// fields need one. Rows are read one at a time, block by block, so memory
// does not grow with the table.
//
// Written from the format's published layout rather than on pxlib, whose
// Debian 12 build (0.6.8) aborts the process as soon as a real memo file is
// attached and reads empty integer, date and time fields as -2147483648 or
// year 0, and empty money, float and date-and-time fields as 0.
class TTablaAntigua
{
public:
    // Throws ErrorDeTablaAntigua: NoSeAbre, Danada, FaltanLosMemos (a memo
    // field and no memo file beside the table), NoAdmitida.
    explicit TTablaAntigua(const QString& ruta);
    ~TTablaAntigua();

    QString Nombre() const { return nombre_; }
    const QList<CampoAntiguo>& Campos() const { return definicion_->campos; }
    // -1 when the table has no such field; names matched without regard to case.
    int IndiceDe(const QString& nombre) const { return definicion_->IndiceDe(nombre); }
    int PaginaDeCodigos() const { return cabecera_.pagina.Numero(); }
    // The number of rows the header announces.
    qint64 FilasDeclaradas() const { return cabecera_.cantidadDeFilas; }

    // Fills `fila` with the next row; false after the last. Throws
    // ErrorDeTablaAntigua (Danada) on a block, value or memo the layout does
    // not allow, and when the rows found differ from those announced.
    bool Siguiente(TFilaAntigua& fila);

    // The memo file of the table at `rutaDeTabla` (same name, extension .mb
    // in any case), or empty when there is none.
    static QString RutaDeMemos(const QString& rutaDeTabla);

private:
    [[noreturn]] void Danada(const QString& motivo) const;
    void LeerBloque(int numero);
    QVariant Decodificar(const CampoAntiguo& campo, QByteArrayView bytes, qint64 numeroDeFila);

    QFile archivo_;
    QString nombre_;
    qint64 tamano_ = 0;
    CabeceraDeTabla cabecera_;
    std::shared_ptr<DefinicionDeTablaAntigua> definicion_;
    std::unique_ptr<MemosAntiguos> memos_;

    QByteArray bloque_;
    int filasEnElBloque_ = 0;
    int filaEnElBloque_ = 0;
    int siguienteBloque_ = 0;
    qint64 bloquesLeidos_ = 0;
    qint64 filasLeidas_ = 0;
};
