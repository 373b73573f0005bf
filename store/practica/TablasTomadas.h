#pragma once

#include "Bloqueos.h"
#include "Definiciones.h"
#include "ErrorDeBaseDeDatos.h"

#include <QList>
#include <QString>

// Every table of a store opened exclusively, for as long as the object lives:
// no other copy of the program reads or writes them meanwhile. Refused, with
// `siOcupada` naming the table (%1), while any other copy has one open.
class TTablasTomadas
{
public:
    TTablasTomadas(TBloqueos& bloqueos, const QString& siOcupada) : bloqueos_(bloqueos)
    {
        for (const DefTabla& def : Definiciones::Tablas()) {
            if (!bloqueos_.AbrirTabla(def.numero, true, this)) {
                soltar();
                throw ErrorDeBaseDeDatos(ErrorDeBaseDeDatos::Tipo::TablaOcupada,
                                         siOcupada.arg(def.nombre));
            }
            tomadas_ << def.numero;
        }
    }
    ~TTablasTomadas() { soltar(); }
    TTablasTomadas(const TTablasTomadas&) = delete;
    TTablasTomadas& operator=(const TTablasTomadas&) = delete;

private:
    void soltar()
    {
        for (int tabla : std::as_const(tomadas_)) {
            try {
                bloqueos_.CerrarTabla(tabla, this);
            } catch (...) {
            }
        }
        tomadas_.clear();
    }

    TBloqueos& bloqueos_;
    QList<int> tomadas_;
};
