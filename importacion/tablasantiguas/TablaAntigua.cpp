#include "TablaAntigua.h"

#include "ErrorDeTablaAntigua.h"
#include "ValoresAntiguos.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

namespace {

constexpr int kCabeceraDeBloque = 6; // next block, previous block, last row's offset
constexpr qint64 kMaximoDeCabecera = 0x10000;

} // namespace

TTablaAntigua::TTablaAntigua(const QString& ruta)
    : archivo_(ruta), nombre_(QFileInfo(ruta).fileName())
{
    if (!archivo_.open(QIODevice::ReadOnly))
        throw ErrorDeTablaAntigua(ErrorDeTablaAntigua::Tipo::NoSeAbre,
                                  QStringLiteral("No se puede abrir la tabla %1: %2.")
                                      .arg(nombre_, archivo_.errorString()));
    tamano_ = archivo_.size();
    const QByteArray inicio = archivo_.read(std::min(tamano_, kMaximoDeCabecera));
    cabecera_ = CabeceraDeTabla::Leer(inicio, tamano_, nombre_);

    auto definicion = std::make_shared<DefinicionDeTablaAntigua>();
    definicion->campos = cabecera_.campos;
    bool conMemos = false;
    for (int i = 0; i < definicion->campos.size(); ++i) {
        const QString clave = definicion->campos[i].nombre.toLower();
        if (definicion->indicePorNombre.contains(clave))
            Danada(QStringLiteral("el campo %1 está repetido").arg(definicion->campos[i].nombre));
        definicion->indicePorNombre.insert(clave, i);
        conMemos = conMemos || definicion->campos[i].EsDeMemos();
    }
    definicion_ = std::move(definicion);

    if (conMemos) {
        const QString rutaDeMemos = RutaDeMemos(ruta);
        if (rutaDeMemos.isEmpty())
            throw ErrorDeTablaAntigua(
                ErrorDeTablaAntigua::Tipo::FaltanLosMemos,
                QStringLiteral("Falta el archivo de memos de la tabla %1 (%2.MB): sin él no "
                               "se pueden leer sus memos.")
                    .arg(nombre_, QFileInfo(ruta).completeBaseName()));
        memos_ = std::make_unique<MemosAntiguos>(rutaDeMemos, nombre_);
    }
    siguienteBloque_ = cabecera_.cantidadDeFilas > 0 ? cabecera_.primerBloque : 0;
}

TTablaAntigua::~TTablaAntigua() = default;

QString TTablaAntigua::RutaDeMemos(const QString& rutaDeTabla)
{
    const QFileInfo tabla(rutaDeTabla);
    const QString buscado = tabla.completeBaseName() + QStringLiteral(".mb");
    const QDir carpeta = tabla.absoluteDir();
    for (const QString& nombre : carpeta.entryList(QDir::Files | QDir::Hidden))
        if (nombre.compare(buscado, Qt::CaseInsensitive) == 0) return carpeta.filePath(nombre);
    return {};
}

void TTablaAntigua::Danada(const QString& motivo) const
{
    throw ErrorDeTablaAntigua(ErrorDeTablaAntigua::Tipo::Danada,
                              QStringLiteral("La tabla %1 está dañada: %2.").arg(nombre_, motivo));
}

void TTablaAntigua::LeerBloque(int numero)
{
    const qint64 largo = cabecera_.largoDeBloque;
    const qint64 desde = cabecera_.largoDeCabecera + (numero - 1) * largo;
    // A chain that loops would never end: no table has more blocks than fit.
    if (numero < 1 || ++bloquesLeidos_ > tamano_ / largo + 1)
        Danada(QStringLiteral("la cadena de sus bloques no es válida"));
    if (desde + largo > tamano_)
        Danada(QStringLiteral("el archivo termina antes que sus filas (¿está cortado?)"));
    if (!archivo_.seek(desde)) Danada(archivo_.errorString());
    bloque_ = archivo_.read(largo);
    if (bloque_.size() != largo) Danada(QStringLiteral("no se pudo leer uno de sus bloques"));

    const auto* b = reinterpret_cast<const uchar*>(bloque_.constData());
    siguienteBloque_ = qFromLittleEndian<quint16>(b);
    const int ultima = qFromLittleEndian<qint16>(b + 4);
    filaEnElBloque_ = 0;
    filasEnElBloque_ = 0;
    if (ultima < 0) return; // an empty block
    if (ultima % cabecera_.largoDeFila != 0 ||
        kCabeceraDeBloque + ultima + cabecera_.largoDeFila > largo)
        Danada(QStringLiteral("uno de sus bloques anuncia más filas de las que caben"));
    filasEnElBloque_ = ultima / cabecera_.largoDeFila + 1;
}

bool TTablaAntigua::Siguiente(TFilaAntigua& fila)
{
    while (filaEnElBloque_ >= filasEnElBloque_) {
        if (siguienteBloque_ == 0) {
            if (filasLeidas_ != cabecera_.cantidadDeFilas)
                Danada(QStringLiteral("anuncia %1 filas y tiene %2")
                           .arg(cabecera_.cantidadDeFilas)
                           .arg(filasLeidas_));
            return false;
        }
        LeerBloque(siguienteBloque_);
    }

    const qsizetype inicio = kCabeceraDeBloque + qsizetype(filaEnElBloque_) * cabecera_.largoDeFila;
    const QByteArrayView bytes(bloque_.constData() + inicio, cabecera_.largoDeFila);
    ++filaEnElBloque_;
    ++filasLeidas_;
    if (filasLeidas_ > cabecera_.cantidadDeFilas)
        Danada(QStringLiteral("tiene más filas de las que anuncia"));

    fila.definicion_ = definicion_;
    fila.numero_ = filasLeidas_;
    fila.valores_.resize(definicion_->campos.size());
    for (int i = 0; i < definicion_->campos.size(); ++i) {
        const CampoAntiguo& campo = definicion_->campos[i];
        fila.valores_[i] =
            Decodificar(campo, bytes.sliced(campo.desplazamiento, campo.largo), filasLeidas_);
    }
    return true;
}

QVariant TTablaAntigua::Decodificar(const CampoAntiguo& campo, QByteArrayView bytes,
                                    qint64 numeroDeFila)
{
    QVariant valor;
    if (!campo.EsDeMemos()) {
        valor = ValoresAntiguos::Decodificar(campo, bytes, cabecera_.pagina);
    } else {
        // The part kept in the row, then where the whole memo lies and its
        // length; a memo no longer than that part is only in the row.
        const qsizetype enLaFila = bytes.size() - 10;
        const auto* cola = reinterpret_cast<const uchar*>(bytes.data() + enLaFila);
        const quint32 puntero = qFromLittleEndian<quint32>(cola);
        const quint32 largo = qFromLittleEndian<quint32>(cola + 4);
        if (largo == 0) return ValoresAntiguos::Nulo(campo.tipo);
        const QByteArray contenido = largo <= quint32(enLaFila) ? bytes.first(largo).toByteArray()
                                                                : memos_->Leer(puntero, largo);
        if (campo.tipo == TipoDeCampoAntiguo::Memo ||
            campo.tipo == TipoDeCampoAntiguo::MemoConFormato) {
            qsizetype fin = contenido.size();
            while (fin > 0 && contenido[fin - 1] == '\0')
                --fin; // some writers end a memo with a zero byte
            valor = cabecera_.pagina.Decodificar(QByteArrayView(contenido).first(fin));
        } else {
            valor = contenido;
        }
    }
    if (!valor.isValid())
        Danada(QStringLiteral("el valor del campo %1 en la fila %2 no es válido")
                   .arg(campo.nombre)
                   .arg(numeroDeFila));
    return valor;
}
