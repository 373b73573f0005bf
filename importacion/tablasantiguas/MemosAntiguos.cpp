#include "MemosAntiguos.h"

#include "ErrorDeTablaAntigua.h"

#include <QFileInfo>
#include <QtEndian>

namespace {

constexpr qint64 kBloque = 4096;
constexpr uchar kBloqueUnico = 2;     // one memo, in one or more 4 KiB chunks
constexpr uchar kBloqueRepartido = 3; // up to 64 short memos in one chunk
constexpr int kCabeceraUnica = 9;     // kind, chunks, length, change count
constexpr int kInicioDeEntradas = 12; // the 64 five-byte entries of a shared chunk
constexpr int kLargoDeEntrada = 5;
constexpr int kEntradas = 64;

} // namespace

MemosAntiguos::MemosAntiguos(const QString& ruta, const QString& nombreDeTabla)
    : archivo_(ruta), nombreDeTabla_(nombreDeTabla)
{
    if (!archivo_.open(QIODevice::ReadOnly))
        throw ErrorDeTablaAntigua(ErrorDeTablaAntigua::Tipo::NoSeAbre,
                                  QStringLiteral("No se puede abrir el archivo de memos %1: %2.")
                                      .arg(QFileInfo(ruta).fileName(), archivo_.errorString()));
    tamano_ = archivo_.size();
}

void MemosAntiguos::Danada(const QString& motivo) const
{
    throw ErrorDeTablaAntigua(ErrorDeTablaAntigua::Tipo::Danada,
                              QStringLiteral("El archivo de memos de la tabla %1 está dañado: %2.")
                                  .arg(nombreDeTabla_, motivo));
}

QByteArray MemosAntiguos::LeerEn(qint64 desde, qint64 cuantos)
{
    if (desde < 0 || cuantos < 0 || desde > tamano_ || cuantos > tamano_ - desde)
        Danada(QStringLiteral("un memo termina después del fin del archivo"));
    if (!archivo_.seek(desde)) Danada(archivo_.errorString());
    QByteArray bytes = archivo_.read(cuantos);
    if (bytes.size() != cuantos) Danada(QStringLiteral("no se pudo leer un memo completo"));
    return bytes;
}

QByteArray MemosAntiguos::Leer(quint32 puntero, quint32 largo)
{
    const qint64 bloque = puntero & 0xFFFFFF00u;
    const int entrada = static_cast<int>(puntero & 0xFFu);
    // The first chunk is the file's own header, never a memo's.
    if (bloque < kBloque || bloque % 256 != 0)
        Danada(QStringLiteral("un memo apunta fuera de sus bloques"));

    const QByteArray cabecera = LeerEn(bloque, kCabeceraUnica);
    const auto* c = reinterpret_cast<const uchar*>(cabecera.constData());
    const qint64 trozos = qFromLittleEndian<quint16>(c + 1);

    if (entrada == 0xFF) {
        if (c[0] != kBloqueUnico)
            Danada(QStringLiteral("un memo largo no está en un bloque propio"));
        if (qFromLittleEndian<quint32>(c + 3) != largo)
            Danada(QStringLiteral("el largo de un memo no coincide con el de su fila"));
        if (kCabeceraUnica + qint64(largo) > trozos * kBloque)
            Danada(QStringLiteral("un memo es más largo que su bloque"));
        return LeerEn(bloque + kCabeceraUnica, largo);
    }

    if (c[0] != kBloqueRepartido)
        Danada(QStringLiteral("un memo corto no está en un bloque compartido"));
    if (entrada >= kEntradas) Danada(QStringLiteral("un memo apunta a una entrada que no existe"));
    const QByteArray bytes =
        LeerEn(bloque + kInicioDeEntradas + entrada * kLargoDeEntrada, kLargoDeEntrada);
    const auto* e = reinterpret_cast<const uchar*>(bytes.constData());
    const qint64 desde = qint64(e[0]) * 16;
    const qint64 dieciseis = e[1];
    const qint64 resto = e[4];
    if (dieciseis == 0 || (dieciseis - 1) * 16 + resto != largo)
        Danada(QStringLiteral("el largo de un memo no coincide con el de su fila"));
    if (desde < kInicioDeEntradas + kEntradas * kLargoDeEntrada || desde + largo > kBloque)
        Danada(QStringLiteral("un memo sale de su bloque"));
    return LeerEn(bloque + desde, largo);
}
