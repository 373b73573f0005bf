#include "PantallaDePrueba.h"

#include "ListaDeOpciones.h"

TPantallaDePrueba::TPantallaDePrueba(const QString& motor) : practica(motor)
{
    CrearListasFaltantes(Carpeta());
    modulo = practica.CrearModulo();
}

TPantallaDePrueba::~TPantallaDePrueba()
{
    // Before the practice's own store goes.
    modulo.reset();
}
