#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The memo file (.mb) beside an old table. A memo field's row part ends in
// ten bytes: where the memo lies in this file (a block's offset, and in its
// lowest byte the memo's slot in that block, 0xFF for a block of its own), its
// length and a change count. Every offset and length is checked against the
// file's size and the block's own header before a byte is read.
class MemosAntiguos
{
public:
    // Opens the file read-only; throws ErrorDeTablaAntigua (NoSeAbre).
    explicit MemosAntiguos(const QString& ruta, const QString& nombreDeTabla);

    // The `largo` bytes of the memo that `puntero` points at; throws
    // ErrorDeTablaAntigua (Danada) when the file does not hold them.
    QByteArray Leer(quint32 puntero, quint32 largo);

private:
    [[noreturn]] void Danada(const QString& motivo) const;
    QByteArray LeerEn(qint64 desde, qint64 cuantos);

    QFile archivo_;
    qint64 tamano_ = 0;
    QString nombreDeTabla_;
};
