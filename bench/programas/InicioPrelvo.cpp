// The program as installed (the same start, windows and libraries), which
// ends as soon as the day book's grid has painted its first rows: the start
// measures run it.
#include "Aplicacion.h"
#include "PrimerPintado.h"

namespace {

class TAplicacionMedida : public TAplicacion
{
public:
    using TAplicacion::TAplicacion;
    bool notify(QObject* receptor, QEvent* evento) override
    {
        const QEvent::Type tipo = evento->type();
        const bool hecho = TAplicacion::notify(receptor, evento);
        PrimerPintado::AlEntregar(receptor, tipo);
        return hecho;
    }
};

} // namespace

int main(int argc, char** argv)
{
    TAplicacionMedida aplicacion(argc, argv);
    return EjecutarPrelvo(aplicacion);
}
