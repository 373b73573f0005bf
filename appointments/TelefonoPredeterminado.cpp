/*
 * Finds the text of the patient's default communication, trying the current row of tComunicar
 * before scanning the table.
 */
#include "TelefonoPredeterminado.h"

#include "Modulo.h"

QString TelefonoPredeterminado(TModulo& modulo)
{
    const int telefono = modulo.tPacientes->Campo(Campos::Pacientes::Telefono).ComoEntero();
    // 0 means none was chosen.
    if (telefono == 0) return QString();
    TTabla& comunicar = *modulo.tComunicar;
    auto esElPredeterminado = [&] {
        return comunicar.TieneFila() &&
               comunicar.Campo(Campos::Comunicar::ControlComunicar).ComoEntero() == telefono;
    };
    if (esElPredeterminado()) return comunicar.Campo(Campos::Comunicar::Detalle).ComoTexto();

    QString detalle;
    // The mark is taken before Primero() moves the table.
    TDataSet::Marca marca = comunicar.TomarMarca();
    comunicar.DeshabilitarControles();
    try {
        for (comunicar.Primero(); !comunicar.FinDeDatos(); comunicar.Siguiente()) {
            if (esElPredeterminado()) {
                detalle = comunicar.Campo(Campos::Comunicar::Detalle).ComoTexto();
                break;
            }
        }
        // Runs after a match and after an unsuccessful scan alike, and before the controls come
        // back, so attached views miss the scan.
        comunicar.IrAMarca(marca);
    } catch (...) {
        comunicar.HabilitarControles();
        throw;
    }
    comunicar.HabilitarControles();
    comunicar.LiberarMarca(marca);
    return detalle;
}
