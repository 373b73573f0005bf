/*
 * Reads pictures through QImageReader and runs those reads on a one-thread pool. Each request
 * takes the next number from pedido_; the worker reads the file and queues number and result back
 * to the owner's thread, where entregar compares it with the current number and emits one of the
 * two signals. Since Pedir and Olvidar both change the number, a result that is out of date is
 * dropped there.
 */
#include "LectorDeImagenes.h"

#include <QFileInfo>
#include <QImageReader>

QImage LeerImagenEscalada(const QString& archivo, const QSize& caja, QString* motivo)
{
    if (!QFileInfo(archivo).isFile()) {
        *motivo = QStringLiteral("No se encuentra el archivo\n%1").arg(archivo);
        return {};
    }
    QImageReader lector(archivo);
    lector.setAutoTransform(true);
    // The size is asked before decoding: 4000 x 3000 in a box of 800 x 800 is read as 800 x 600.
    const QSize tamano = lector.size();
    if (!lector.canRead() || !tamano.isValid()) {
        *motivo =
            QStringLiteral("El archivo no es una imagen que se pueda mostrar\n%1").arg(archivo);
        return {};
    }
    // Formats that can decode straight to a smaller size (JPEG) do, and never
    // hold the whole picture; the others are scaled while read.
    if (tamano.width() > caja.width() || tamano.height() > caja.height())
        lector.setScaledSize(tamano.scaled(caja, Qt::KeepAspectRatio));
    QImage imagen = lector.read();
    if (imagen.isNull()) *motivo = QStringLiteral("No se puede mostrar la imagen\n%1").arg(archivo);
    return imagen;
}

TLectorDeImagenes::TLectorDeImagenes(QObject* padre) : QObject(padre)
{
    lectores_.setMaxThreadCount(1);
}

TLectorDeImagenes::~TLectorDeImagenes()
{
    // clear drops only the waiting reads; the running one uses this object, so it must finish
    // first.
    lectores_.clear();
    lectores_.waitForDone();
}

void TLectorDeImagenes::Pedir(const QString& archivo, const QSize& caja)
{
    const quint64 pedido = ++pedido_;
    lectores_.clear();
    lectores_.start([this, pedido, archivo, caja] {
        QString motivo;
        const QImage imagen = LeerImagenEscalada(archivo, caja, &motivo);
        QMetaObject::invokeMethod(
            this, [=, this] { entregar(pedido, archivo, imagen, motivo); }, Qt::QueuedConnection);
    });
}

void TLectorDeImagenes::Olvidar()
{
    ++pedido_;
    lectores_.clear();
}

void TLectorDeImagenes::entregar(quint64 pedido, const QString& archivo, const QImage& imagen,
                                 const QString& motivo)
{
    if (pedido != pedido_) return;
    if (imagen.isNull())
        emit ImagenFallida(archivo, motivo);
    else
        emit ImagenLista(archivo, imagen);
}
