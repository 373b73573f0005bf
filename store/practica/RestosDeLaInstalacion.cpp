/*
 * Gathers the folders the installation writes in and has Temporales clear the leftovers in each.
 */
#include "Practica.h"

#include "Temporales.h"

#include <QDir>
#include <QFileInfo>

void Practica::QuitarRestos(const QString& carpetaDelPrograma, const QString& carpetaWindows)
{
    const QDir programa(carpetaDelPrograma);
    QStringList carpetas = {programa.path(), programa.filePath(QStringLiteral("Datos")),
                            programa.filePath(QStringLiteral("Imagenes")),
                            programa.filePath(QStringLiteral("Videos")), carpetaWindows};
    // The data file may live elsewhere (BasesDeDatos.Ini).
    if (const MapeoDeBase mapeo = LeerMapeo(carpetaDelPrograma); !mapeo.archivo.isEmpty())
        carpetas << QFileInfo(mapeo.archivo).absolutePath();
    // With the default mapping the data file's folder is Datos, which is already listed, so an
    // absolute program folder would have it cleared twice.
    carpetas.removeDuplicates();
    for (const QString& carpeta : std::as_const(carpetas))
        Temporales::QuitarRestos(carpeta);
}
