#include "CabeceraDeTabla.h"

#include "ErrorDeTablaAntigua.h"

#include <QtEndian>

namespace {

// Offsets in the header, from the format's published layout.
constexpr int kLargoDeFila = 0x00;
constexpr int kLargoDeCabecera = 0x02;
constexpr int kTipoDeArchivo = 0x04;
constexpr int kKilosPorBloque = 0x05;
constexpr int kCantidadDeFilas = 0x06;
constexpr int kPrimerBloque = 0x0E;
constexpr int kCantidadDeCampos = 0x21;
constexpr int kCifrado = 0x25;          // tables before version 4
constexpr int kCifradoExtendido = 0x5C; // version 4 and later
constexpr int kVersion = 0x39;
constexpr int kPaginaDeCodigos = 0x6A;
// Tables of version 4 and later carry a second part of the header, up to
// 0x78; older ones start their field list right after the first part.
constexpr int kCamposConExtension = 0x78;
constexpr int kCamposSinExtension = 0x58;
constexpr int kLargoDelBcd = 17;

[[noreturn]] void Danada(const QString& nombre, const QString& motivo)
{
    throw ErrorDeTablaAntigua(ErrorDeTablaAntigua::Tipo::Danada,
                              QStringLiteral("La tabla %1 está dañada: %2.").arg(nombre, motivo));
}

[[noreturn]] void NoAdmitida(const QString& nombre, const QString& motivo)
{
    throw ErrorDeTablaAntigua(
        ErrorDeTablaAntigua::Tipo::NoAdmitida,
        QStringLiteral("La tabla %1 no se puede leer: %2.").arg(nombre, motivo));
}

bool TipoConocido(int tipo)
{
    switch (tipo) {
    case 0x01:
    case 0x02:
    case 0x03:
    case 0x04:
    case 0x05:
    case 0x06:
    case 0x09:
    case 0x0C:
    case 0x0D:
    case 0x0E:
    case 0x0F:
    case 0x10:
    case 0x14:
    case 0x15:
    case 0x16:
    case 0x17:
    case 0x18:
        return true;
    default:
        return false;
    }
}

// The bytes a field of this kind takes in a row, or 0 when the declared
// size is impossible for the kind.
int LargoEnLaFila(TipoDeCampoAntiguo tipo, int declarado)
{
    switch (tipo) {
    case TipoDeCampoAntiguo::Texto:
    case TipoDeCampoAntiguo::Bytes:
        return declarado;
    case TipoDeCampoAntiguo::Corto:
        return declarado == 2 ? 2 : 0;
    case TipoDeCampoAntiguo::Logico:
        return declarado == 1 ? 1 : 0;
    case TipoDeCampoAntiguo::Fecha:
    case TipoDeCampoAntiguo::Entero:
    case TipoDeCampoAntiguo::Hora:
    case TipoDeCampoAntiguo::Autoincremento:
        return declarado == 4 ? 4 : 0;
    case TipoDeCampoAntiguo::Dinero:
    case TipoDeCampoAntiguo::Numero:
    case TipoDeCampoAntiguo::FechaYHora:
        return declarado == 8 ? 8 : 0;
    case TipoDeCampoAntiguo::Bcd:
        // The header declares the decimals; the row always takes 17 bytes.
        return declarado <= 32 ? kLargoDelBcd : 0;
    default: // memo kinds: the part kept in the row, then ten bytes
        return declarado > 10 ? declarado : 0;
    }
}

} // namespace

CabeceraDeTabla CabeceraDeTabla::Leer(const QByteArray& inicio, qint64 tamanoDelArchivo,
                                      const QString& nombre)
{
    const auto* b = reinterpret_cast<const uchar*>(inicio.constData());
    const qsizetype disponible = inicio.size();
    if (disponible < kCamposSinExtension)
        Danada(nombre, QStringLiteral("el archivo es más corto que su cabecera"));

    CabeceraDeTabla c;
    c.largoDeFila = qFromLittleEndian<quint16>(b + kLargoDeFila);
    c.largoDeCabecera = qFromLittleEndian<quint16>(b + kLargoDeCabecera);
    const int tipoDeArchivo = b[kTipoDeArchivo];
    const int kilos = b[kKilosPorBloque];
    c.cantidadDeFilas = qFromLittleEndian<quint32>(b + kCantidadDeFilas);
    c.primerBloque = qFromLittleEndian<quint16>(b + kPrimerBloque);
    const int cantidadDeCampos = qFromLittleEndian<qint16>(b + kCantidadDeCampos);
    c.version = b[kVersion];

    // Indexes and other companions share the layout's first bytes.
    if (tipoDeArchivo != 0 && tipoDeArchivo != 2)
        NoAdmitida(nombre, QStringLiteral("no es una tabla de datos"));
    // Before version 4 an open table holds 0 or 0xFF00FF00 in its password
    // word; later ones keep it in the header's second part.
    const quint32 cifrado = c.version >= 5 ? qFromLittleEndian<quint32>(b + kCifradoExtendido)
                                           : qFromLittleEndian<quint32>(b + kCifrado);
    if (cifrado != 0 && cifrado != 0xFF00FF00u)
        NoAdmitida(nombre, QStringLiteral("está protegida con contraseña"));
    if (kilos != 1 && kilos != 2 && kilos != 3 && kilos != 4 && kilos != 8 && kilos != 16 &&
        kilos != 32)
        Danada(nombre, QStringLiteral("el tamaño de sus bloques no es válido"));
    c.largoDeBloque = kilos * 1024;

    const int inicioDeCampos = c.version >= 5 ? kCamposConExtension : kCamposSinExtension;
    if (c.largoDeCabecera < inicioDeCampos || c.largoDeCabecera > tamanoDelArchivo ||
        c.largoDeCabecera > disponible)
        Danada(nombre, QStringLiteral("el largo de su cabecera no es válido"));
    if (cantidadDeCampos <= 0 || inicioDeCampos + 2 * cantidadDeCampos > c.largoDeCabecera)
        Danada(nombre, QStringLiteral("la cantidad de campos no es válida"));
    if (c.largoDeFila <= 0 || c.largoDeFila > c.largoDeBloque - 6)
        Danada(nombre, QStringLiteral("el largo de sus filas no es válido"));

    if (c.version >= 5) {
        const int numero = qFromLittleEndian<quint16>(b + kPaginaDeCodigos);
        if (numero != 0) {
            const auto pagina = PaginaDeCodigos::Para(numero);
            if (!pagina)
                NoAdmitida(nombre, QStringLiteral("usa la página de códigos %1").arg(numero));
            c.pagina = *pagina;
        }
    }

    int desplazamiento = 0;
    for (int i = 0; i < cantidadDeCampos; ++i) {
        const int tipo = b[inicioDeCampos + 2 * i];
        const int declarado = b[inicioDeCampos + 2 * i + 1];
        if (!TipoConocido(tipo))
            NoAdmitida(
                nombre,
                QStringLiteral("su campo %1 es de un tipo desconocido (%2)").arg(i + 1).arg(tipo));
        CampoAntiguo campo;
        campo.tipo = static_cast<TipoDeCampoAntiguo>(tipo);
        campo.declarado = declarado;
        campo.largo = LargoEnLaFila(campo.tipo, declarado);
        if (campo.largo == 0)
            Danada(nombre, QStringLiteral("el largo de su campo %1 no es válido").arg(i + 1));
        campo.desplazamiento = desplazamiento;
        desplazamiento += campo.largo;
        c.campos.append(campo);
    }
    if (desplazamiento != c.largoDeFila)
        Danada(nombre, QStringLiteral("sus campos no suman el largo de sus filas"));

    // After the field list: a pointer to the table's name, one pointer per
    // field name, the table's name in a fixed space, then the field names,
    // each ended by a zero byte.
    const int largoDelNombre = c.version >= 12 ? 261 : 79;
    qsizetype pos =
        inicioDeCampos + 2 * cantidadDeCampos + 4 + 4 * cantidadDeCampos + largoDelNombre;
    for (auto& campo : c.campos) {
        qsizetype fin = pos;
        while (fin < c.largoDeCabecera && b[fin] != 0)
            ++fin;
        if (fin >= c.largoDeCabecera)
            Danada(nombre, QStringLiteral("los nombres de sus campos no caben en su cabecera"));
        campo.nombre = c.pagina.Decodificar(QByteArrayView(inicio).sliced(pos, fin - pos));
        if (campo.nombre.isEmpty())
            Danada(nombre, QStringLiteral("uno de sus campos no tiene nombre"));
        pos = fin + 1;
    }
    return c;
}
