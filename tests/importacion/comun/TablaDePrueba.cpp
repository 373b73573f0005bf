/*
 * Turns rows held in memory into a table file and, when a field is of a memo kind, a memo file
 * beside it. Escribir declares the fields to pxlib, then encodes row after row into one
 * fixed-width buffer. Valor writes each value at its field's offset and hands a memo too long for
 * the row to MemosDePrueba, which returns the pointer to keep there. The memo bytes gather in
 * memory and reach the disk after the table is closed. LargoEnLaFila gives both the declared
 * widths and the offsets, so the two agree.
 */
#include "TablaDePrueba.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <QtEndian>
// pxlib's header does not declare its functions as C for a C++ reader.
extern "C" {
#include <paradox.h>
}
#include <stdexcept>

namespace {

// 1 January of year 1 is serial day 1721426, so subtracting this leaves 1 for that date.
constexpr qint64 kDiaCero = 1721425; // day numbers are counted from 1 Jan 1
constexpr int kTrozo = 4096;

// A size given with the field wins; 0 falls back on the kind's fixed size. Kinds without one, such
// as pxfAlpha or the memo kinds, must declare theirs or this throws.
int LargoDeclarado(const TablaDePrueba::Campo& campo)
{
    if (campo.largo > 0) return campo.largo;
    switch (campo.tipo) {
    case pxfShort:
        return 2;
    case pxfLogical:
        return 1;
    case pxfDate:
    case pxfLong:
    case pxfTime:
    case pxfAutoInc:
        return 4;
    case pxfCurrency:
    case pxfNumber:
    case pxfTimestamp:
        return 8;
    default:
        throw std::logic_error("campo sin largo");
    }
}

int LargoEnLaFila(const TablaDePrueba::Campo& campo)
{
    // A BCD value takes 17 bytes in the row whatever its largo, which Escribir passes on as px_fdc
    // instead.
    return campo.tipo == pxfBCD ? 17 : LargoDeclarado(campo);
}

bool EsMemo(int tipo)
{
    return tipo == pxfMemoBLOb || tipo == pxfFmtMemoBLOb || tipo == pxfBLOb || tipo == pxfOLE ||
           tipo == pxfGraphic;
}

// The memo file as the format lays it out: a 4 KiB header chunk, shared
// chunks of up to 64 short memos (entries of five bytes from byte 12, data in
// 16-byte steps after them) and long memos in chunks of their own.
class MemosDePrueba
{
public:
    MemosDePrueba() : bytes_(kTrozo, '\0')
    {
        bytes_[0] = 0; // the header chunk
        qToLittleEndian<quint16>(1, bytes_.data() + 1);
    }

    // Returns the pointer the row keeps.
    quint32 Agregar(const QByteArray& memo)
    {
        if (memo.size() < 2048) return Compartido(memo);
        const qint64 desde = bytes_.size();
        // Rounds up to whole chunks, counting the 9 bytes before the data: 6000 bytes give (6009 +
        // 4095) / 4096 = 2.
        const int trozos = (9 + memo.size() + kTrozo - 1) / kTrozo;
        QByteArray bloque(qsizetype(trozos) * kTrozo, '\0');
        bloque[0] = 2;
        qToLittleEndian<quint16>(trozos, bloque.data() + 1);
        qToLittleEndian<quint32>(memo.size(), bloque.data() + 3);
        qToLittleEndian<quint16>(1, bloque.data() + 7);
        bloque.replace(9, memo.size(), memo);
        bytes_.append(bloque);
        // The file grows by whole chunks, so an offset's low byte is zero and free for a mark:
        // 0xFF here, the entry number for a shared memo. At offset 4096 this returns 0x10FF.
        return quint32(desde) | 0xFF;
    }

    const QByteArray& Bytes() const { return bytes_; }

private:
    // Puts a short memo into the open shared chunk, which stays open when long memos are appended
    // after it. Once a new one starts, room left in the old one is not used again.
    quint32 Compartido(const QByteArray& memo)
    {
        const int parrafos = (memo.size() + 15) / 16;
        if (compartido_ < 0 || entrada_ == 64 || libre_ + parrafos * 16 > kTrozo) {
            compartido_ = bytes_.size();
            bytes_.append(QByteArray(kTrozo, '\0'));
            bytes_[compartido_] = 3;
            qToLittleEndian<quint16>(1, bytes_.data() + compartido_ + 1);
            entrada_ = 0;
            libre_ = 336; // the first 16-byte step after the 64 entries
        }
        // Taken after the append above, which may move the buffer.
        char* e = bytes_.data() + compartido_ + 12 + entrada_ * 5;
        e[0] = char(libre_ / 16);
        // The length is split over two bytes: 100 gives 100 / 16 + 1 = 7 here and 100 % 16 = 4 in
        // the last one.
        e[1] = char(memo.size() / 16 + 1);
        qToLittleEndian<quint16>(1, e + 2);
        e[4] = char(memo.size() % 16);
        bytes_.replace(compartido_ + libre_, memo.size(), memo);
        libre_ += parrafos * 16;
        return quint32(compartido_) | quint32(entrada_++);
    }

    QByteArray bytes_;
    qint64 compartido_ = -1;
    int entrada_ = 0;
    int libre_ = 0;
};

// Encodes one value at destino. Escribir has zeroed the row, so short text ends in zero bytes;
// longer text is cut at largo.
void Valor(pxdoc_t* px, const TablaDePrueba::Campo& campo, const QVariant& valor, char* destino,
           MemosDePrueba& memos)
{
    const int largo = LargoDeclarado(campo);
    switch (campo.tipo) {
    case pxfAlpha:
    case pxfBytes: {
        const QByteArray bytes = valor.toByteArray();
        memcpy(destino, bytes.constData(), std::min<qsizetype>(bytes.size(), largo));
        break;
    }
    case pxfShort:
        PX_put_data_short(px, destino, 2, short(valor.toInt()));
        break;
    case pxfLong:
    case pxfAutoInc:
        PX_put_data_long(px, destino, 4, valor.toInt());
        break;
    case pxfCurrency:
    case pxfNumber:
        PX_put_data_double(px, destino, 8, valor.toDouble());
        break;
    case pxfDate: {
        const QDate d = valor.toDate();
        PX_put_data_long(px, destino, 4,
                         int(PX_GregorianToSdn(d.year(), d.month(), d.day()) - kDiaCero));
        break;
    }
    case pxfTime:
        PX_put_data_long(px, destino, 4, valor.toTime().msecsSinceStartOfDay());
        break;
    case pxfTimestamp: {
        const QDateTime t = valor.toDateTime();
        const QDate d = t.date();
        const double dias = double(PX_GregorianToSdn(d.year(), d.month(), d.day()) - kDiaCero);
        PX_put_data_double(px, destino, 8, dias * 86400000.0 + t.time().msecsSinceStartOfDay());
        break;
    }
    case pxfLogical:
        PX_put_data_byte(px, destino, 1, valor.toBool() ? 1 : 0);
        break;
    case pxfBCD: {
        QByteArray texto = valor.toString().toLatin1();
        PX_put_data_bcd(px, destino, largo, texto.data());
        break;
    }
    default: { // memo kinds: the first bytes in the row, the whole in the file
        const QByteArray memo = valor.toByteArray();
        // The field's last ten bytes hold the pointer (4), the length (4) and a constant 1 (2), so
        // a memo field must declare at least 10. With largo 30, 20 bytes of text stay in the row.
        const int enLaFila = largo - 10;
        memcpy(destino, memo.constData(), std::min<qsizetype>(memo.size(), enLaFila));
        // Pointer 0 means the row holds the whole memo. It cannot clash with a real pointer, as
        // the header chunk fills offset 0.
        const quint32 puntero = memo.size() > enLaFila ? memos.Agregar(memo) : 0;
        qToLittleEndian<quint32>(puntero, destino + enLaFila);
        qToLittleEndian<quint32>(memo.size(), destino + enLaFila + 4);
        qToLittleEndian<quint16>(1, destino + enLaFila + 8);
    }
    }
}

} // namespace

void TablaDePrueba::Escribir(const QString& carpeta, const QString& nombre,
                             const QString& nombreDeMemos) const
{
    PX_boot();
    pxdoc_t* px = PX_new();
    auto* campos = static_cast<pxfield_t*>(calloc(campos_.size(), sizeof(pxfield_t)));
    int largoDeFila = 0;
    bool conMemos = false;
    for (qsizetype i = 0; i < campos_.size(); ++i) {
        campos[i].px_fname = strdup(campos_[i].nombre.constData());
        campos[i].px_ftype = char(campos_[i].tipo);
        campos[i].px_flen = LargoEnLaFila(campos_[i]);
        campos[i].px_fdc = campos_[i].tipo == pxfBCD ? campos_[i].largo : 0;
        largoDeFila += LargoEnLaFila(campos_[i]);
        // Decided by the fields, not the rows: the memo file is written even if no memo left its
        // row.
        conMemos = conMemos || EsMemo(campos_[i].tipo);
    }
    const QByteArray ruta = QFile::encodeName(carpeta + u'/' + nombre);
    if (PX_create_file(px, campos, int(campos_.size()), ruta.constData(), pxfFileTypNonIndexDB) < 0)
        throw std::runtime_error("pxlib no pudo crear la tabla");
    PX_set_value(px, "codepage", pagina_);
    PX_set_parameter(px, "tablename", QFileInfo(nombre).completeBaseName().toLatin1().constData());

    MemosDePrueba memos;
    QByteArray fila(largoDeFila, '\0');
    for (const auto& valores : filas_) {
        // The buffer is shared by all rows; without this a null field would show the previous
        // row's bytes.
        fila.fill('\0');
        int desplazamiento = 0;
        for (qsizetype i = 0; i < campos_.size(); ++i) {
            // value(i) yields an invalid QVariant past the end, so a short row leaves its last
            // fields empty.
            const QVariant valor = valores.value(i);
            if (!valor.isNull() && valor.isValid())
                Valor(px, campos_[i], valor, fila.data() + desplazamiento, memos);
            desplazamiento += LargoEnLaFila(campos_[i]);
        }
        if (PX_put_record(px, fila.data()) < 0)
            throw std::runtime_error("pxlib no pudo agregar una fila");
    }
    PX_close(px);
    PX_delete(px);

    if (conMemos) {
        const QString memo = nombreDeMemos.isEmpty()
                                 ? QFileInfo(nombre).completeBaseName() + QStringLiteral(".MB")
                                 : nombreDeMemos;
        EscribirArchivo(carpeta + u'/' + memo, memos.Bytes());
    }
}

QByteArray LeerArchivo(const QString& ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) throw std::runtime_error("no se pudo leer el archivo");
    return archivo.readAll();
}

void EscribirArchivo(const QString& ruta, const QByteArray& bytes)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        archivo.write(bytes) != bytes.size())
        throw std::runtime_error("no se pudo escribir el archivo");
}
