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
