#include "SiguienteControl.h"

#include "BaseDeDatos.h"
#include "ErrorDeBaseDeDatos.h"
#include "Operador.h"
#include "Tabla.h"
#include "Utilidades.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

namespace {

const char* campoDelTipo(int tipo)
{
    switch (tipo) {
    case TipoDeNumero::Control:
        return "Control";
    case TipoDeNumero::Comunicacion:
        return "ControlComunicar";
    case TipoDeNumero::Direccion:
        return "ControlDirecciones";
    case 4:
        return "ControlBonos";
    case 5:
        return "ControlCierres";
    case 500:
        return "ControlComparables";
    default:
        return nullptr;
    }
}

// Another copy holds the counter table only for the moment it takes to store
// one number; a table that stays held this long is not coming back.
constexpr int EsperaMaximaMs = 15000;

void abrirExclusiva(TTabla& tControl)
{
    QElapsedTimer reloj;
    reloj.start();
    for (;;) {
        try {
            tControl.AbrirExclusivo();
            return;
        } catch (const ErrorDeBaseDeDatos& e) {
            // A failed open may leave the dataset looking open.
            tControl.Cerrar();
            if (e.tipo() != ErrorDeBaseDeDatos::Tipo::TablaOcupada) throw;
            if (reloj.elapsed() > EsperaMaximaMs)
                throw ErrorDeBaseDeDatos(
                    ErrorDeBaseDeDatos::Tipo::TablaOcupada,
                    QStringLiteral(
                        "No se pudo obtener un número de registro: la tabla de contadores "
                        "sigue ocupada por otra copia del programa. Vuelva a intentarlo."));
            QThread::usleep(200 + QRandomGenerator::global()->bounded(1800));
        }
    }
}

} // namespace

int SiguienteControl(TTabla& tControl, int tipo, const QDate& hoy)
{
    const char* campo = campoDelTipo(tipo);
    if (!campo && tipo != 1000) return -1;

    int resultado = -1;
    bool finDeNumeracion = false;
    {
        // The write transaction first, the counter table after: a copy never
        // holds the table while it waits for another copy's transaction.
        // Inside an outer transaction the table stays held until that one
        // ends, so no other copy reads the counter before it is committed.
        TTransaccion transaccion(tControl.Base());
        tControl.Cerrar();
        abrirExclusiva(tControl);
        try {
            tControl.Primero();
            if (tControl.Vacio())
                throw ErrorDeBaseDeDatos(
                    QStringLiteral("La tabla de contadores Control.DB está vacía"));
            tControl.Editar();
            if (campo) {
                TCampo& contador = tControl.Campo(QString::fromLatin1(campo));
                const qint64 suma = qint64(contador.ComoEntero()) + 1;
                if (suma == LimiteDeNumeracion) {
                    contador.AsignarEntero(1);
                    finDeNumeracion = true;
                } else {
                    contador.AsignarEntero(int(suma));
                }
            } else {
                TCampo& anio = tControl.Campo(Campos::Control::SolicitudAnio);
                TCampo& nro = tControl.Campo(Campos::Control::SolicitudNro);
                const int numero = anio.ComoEntero() == hoy.year() ? nro.ComoEntero() + 1 : 1;
                anio.AsignarEntero(hoy.year());
                nro.AsignarEntero(numero);
            }
            tControl.Grabar();
            if (campo) {
                resultado = tControl.Campo(QString::fromLatin1(campo)).ComoEntero();
            } else {
                const QString texto =
                    QString::number(hoy.year()) +
                    RellenarIzquierda(
                        QString::number(tControl.Campo(Campos::Control::SolicitudNro).ComoEntero()),
                        QStringLiteral("0"), 6);
                resultado = texto.toInt();
            }
            tControl.Cerrar();
            // A number is handed out only once it is committed.
            transaccion.Confirmar();
        } catch (...) {
            tControl.Cerrar();
            throw;
        }
    }
    // Told only once the number is stored and the table released: the other
    // copies must not wait on a message box.
    if (finDeNumeracion) TOperador::Actual().AvisoDeAplicacion(QStringLiteral("Game Over"));
    return resultado;
}
