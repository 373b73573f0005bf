#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>

// Reads a picture file scaled to fit `caja` (never enlarged), on the calling
// thread. A null image when it cannot, with the reason in `motivo`.
QImage LeerImagenEscalada(const QString& archivo, const QSize& caja, QString* motivo);

// Reads pictures off the interface thread, one at a time: a new request
// drops the one still waiting, and the result of one being read when a newer
// request came is never delivered. Results arrive on the owner's thread.
class TLectorDeImagenes : public QObject
{
    Q_OBJECT

public:
    explicit TLectorDeImagenes(QObject* padre = nullptr);
    ~TLectorDeImagenes() override;

    void Pedir(const QString& archivo, const QSize& caja);
    // No result of the requests made so far will arrive.
    void Olvidar();
    // Waits until no read is running (tests and benchmarks).
    void EsperarTerminar() { lectores_.waitForDone(); }

signals:
    void ImagenLista(const QString& archivo, const QImage& imagen);
    void ImagenFallida(const QString& archivo, const QString& motivo);

private:
    void entregar(quint64 pedido, const QString& archivo, const QImage& imagen,
                  const QString& motivo);

    QThreadPool lectores_;
    quint64 pedido_ = 0;
};
