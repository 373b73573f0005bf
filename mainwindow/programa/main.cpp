/*
 * Creates the application object and returns EjecutarPrelvo's result as the exit code.
 */
#include "Aplicacion.h"

int main(int argc, char** argv)
{
    TAplicacion aplicacion(argc, argv);
    return EjecutarPrelvo(aplicacion);
}
