#pragma once

#include <QString>
#include <functional>

// The whole import of an old installation into a program folder: the tables
// into its practice (a new folder is made as the first start makes one, its
// professional taken from the old tables; an existing one must hold an empty
// practice), then Sistema.Ini, the pick lists and the pictures and videos
// the rows name. Writes the report "Datos/Importacion <fecha> <hora>.txt" and
// returns its text. Throws ErrorDePrelvo (or the reader's error) with
// nothing imported.
namespace Importacion {

struct Resultado
{
    QString informe;
    QString archivoDeInforme;
};

Resultado Importar(const QString& carpetaAnterior, const QString& carpetaDelPrograma,
                   const std::function<void(const QString&)>& progreso = {});

} // namespace Importacion
