#pragma once

#include "Bloqueos.h"

#include <QString>
#include <memory>

// Locks kept as open-file-description locks on one lock file beside the data
// file. The kernel drops them the moment the holding process ends,
// however it ends, and they do not depend on other descriptors of the file:
// closing one, or a child process, leaves them as they are. Rows and datasets
// of this copy are kept apart in a registry of our own, because the kernel
// never makes one open file description conflict with itself.
class TBloqueosDeArchivo : public TBloqueos
{
public:
    explicit TBloqueosDeArchivo(const QString& archivo);
    ~TBloqueosDeArchivo() override;

    bool TomarFila(int tabla, qint64 fila, const void* duenio) override;
    void LiberarFila(int tabla, qint64 fila, const void* duenio) override;
    bool AbrirTabla(int tabla, bool exclusiva, const void* duenio) override;
    void CerrarTabla(int tabla, const void* duenio) override;

    struct Estado;

private:
    std::shared_ptr<Estado> estado_;
};

// One copy at a time checks the data file and opens it: from before the
// check of a log left beside the file until the copy's own connection has
// the file open (and so owns the log), no other copy looks at the file.
// Held as an exclusive lock on the lock file's first byte, which stands for
// no table; another copy's turn is waited for, up to a minute.
class TTurnoDeApertura
{
public:
    explicit TTurnoDeApertura(const QString& archivoDeBloqueos);
    ~TTurnoDeApertura();
    TTurnoDeApertura(const TTurnoDeApertura&) = delete;
    TTurnoDeApertura& operator=(const TTurnoDeApertura&) = delete;

private:
    int fd_ = -1;
};
