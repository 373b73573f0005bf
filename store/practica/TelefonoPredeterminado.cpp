/*
 * Looks up a patient's default phone in one query: the inner SELECT finds the number the patient
 * chose, the outer one the communication with that number and owner.
 */
#include "TelefonoPredeterminado.h"

#include "BaseDeDatos.h"
#include "Campos.h"
#include "ClaveDeOrden.h"
#include "NombresSql.h"

QString TelefonoPredeterminado(TBaseDeDatos& base, int paciente)
{
    // Two seeks: the patient on its record number's order key, the
    // communication on its owner's index.
    const DefTabla& pacientes = Definiciones::Tabla(Tablas::Pacientes);
    const DefOrden* porControl = pacientes.orden({QString(Campos::Pacientes::Control)});
    using namespace Campos::Comunicar;
    // Stays empty when no row matches. The <> 0 keeps a patient whose Telefono is 0, none chosen,
    // from matching a communication numbered 0.
    QString detalle;
    base.Leer(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 <> 0 AND %4 = "
                             "(SELECT %5 FROM %6 WHERE %7 = ? LIMIT 1) LIMIT 1")
                  .arg(NombreSql(Detalle), NombreSql(Tablas::Comunicar), NombreSql(Control),
                       NombreSql(ControlComunicar), NombreSql(Campos::Pacientes::Telefono),
                       NombreSql(Tablas::Pacientes), TBaseDeDatos::Id(porControl->columnaClave())),
              {paciente, ClaveDeOrden::Prefijo({TipoCampo::Entero}, {paciente})},
              [&](const TLectorDeFilas& f) { detalle = f.Valor(0).toString(); });
    return detalle;
}
