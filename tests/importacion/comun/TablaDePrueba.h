#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

// A table in the old practice's format, made by the tests: pxlib writes the
// table itself (header, blocks, the numeric kinds' bytes); the memo file is
// written here from the format's layout, since Debian's pxlib cannot be
// trusted with one.
class TablaDePrueba
{
public:
    struct Campo
    {
        QByteArray nombre;
        int tipo;      // the format's number of the kind (pxfAlpha, ...)
        int largo = 0; // declared size; 0 for the kind's own size
    };

    explicit TablaDePrueba(QList<Campo> campos, int paginaDeCodigos = 1252)
        : campos_(std::move(campos)), pagina_(paginaDeCodigos)
    {
    }

    // One row; a null or invalid QVariant leaves the field empty. Text and
    // memos take the bytes as stored (QByteArray, already in the code page);
    // integers int, money and float double, date QDate, time QTime, date and
    // time QDateTime, logical bool, BCD the number as text, bytes QByteArray.
    void Agregar(const QList<QVariant>& valores) { filas_.append(valores); }

    // Writes `<carpeta>/<nombre>` and, when a field is a memo, the memo file
    // `<carpeta>/<nombreDeMemos>` (default: the table's name with ".MB").
    void Escribir(const QString& carpeta, const QString& nombre,
                  const QString& nombreDeMemos = {}) const;

private:
    QList<Campo> campos_;
    int pagina_;
    QList<QList<QVariant>> filas_;
};

// Reads or changes a few bytes of a file, for the damaged-file cases.
QByteArray LeerArchivo(const QString& ruta);
void EscribirArchivo(const QString& ruta, const QByteArray& bytes);
