#include "InstalacionAnterior.h"

#include "Definiciones.h"
#include "ErrorDePrelvo.h"
#include "TablaAntigua.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool TieneTablas(const QString& carpeta)
{
    for (const DefTabla& def : Definiciones::Tablas())
        if (!BuscarSinMayusculas(carpeta, def.archivo).isEmpty()) return true;
    return false;
}

void Copiar(const QString& origen, const QString& destino)
{
    QFile::remove(destino);
    QFile archivo(origen);
    if (!archivo.copy(destino))
        throw ErrorDePrelvo(QStringLiteral("No se pudo copiar %1 a la carpeta de trabajo: %2. No "
                                           "se importó nada.")
                                .arg(QDir::toNativeSeparators(origen), archivo.errorString()));
}

} // namespace

QString BuscarSinMayusculas(const QString& carpeta, const QString& nombre)
{
    const QDir dir(carpeta);
    for (const QString& entrada : dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        if (entrada.compare(nombre, Qt::CaseInsensitive) == 0) return dir.filePath(entrada);
    return {};
}

TInstalacionAnterior::TInstalacionAnterior(const QString& carpeta)
    : carpeta_(QDir(carpeta).absolutePath())
{
    if (!QFileInfo(carpeta_).isDir())
        throw ErrorDePrelvo(
            QStringLiteral("No existe la carpeta %1.").arg(QDir::toNativeSeparators(carpeta_)));
    for (const QString& sub :
         {QString(), QStringLiteral("Datos"), QStringLiteral("Data"), QStringLiteral("Tablas")}) {
        const QString candidata = sub.isEmpty() ? carpeta_ : BuscarSinMayusculas(carpeta_, sub);
        if (!candidata.isEmpty() && TieneTablas(candidata)) {
            tablas_ = candidata;
            break;
        }
    }
    if (tablas_.isEmpty())
        throw ErrorDePrelvo(QStringLiteral("En %1 (ni en sus carpetas Datos, Data o Tablas) no hay "
                                           "tablas de una instalación anterior.")
                                .arg(QDir::toNativeSeparators(carpeta_)));
    if (!trabajo_.isValid())
        throw ErrorDePrelvo(QStringLiteral("No se pudo crear la carpeta de trabajo: %1.")
                                .arg(trabajo_.errorString()));

    for (const DefTabla& def : Definiciones::Tablas()) {
        const QString tabla = BuscarSinMayusculas(tablas_, def.archivo);
        if (tabla.isEmpty()) continue;
        const QString copia = QDir(trabajo_.path()).filePath(def.archivo);
        Copiar(tabla, copia);
        const QString memos = TTablaAntigua::RutaDeMemos(tabla);
        if (!memos.isEmpty())
            Copiar(memos, QDir(trabajo_.path())
                              .filePath(QFileInfo(def.archivo).completeBaseName() +
                                        QStringLiteral(".MB")));
        copias_.insert(def.nombre, copia);
    }
}
