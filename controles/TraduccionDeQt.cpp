/*
 * Loads Qt's qtbase_es catalogue and installs it on the running application; a failed load deletes
 * the translator and leaves the flag unset, so a later call tries again.
 */
#include "TraduccionDeQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool InstalarTraduccionDeQt()
{
    static bool instalada = false;
    if (instalada) return true;
    auto* traduccion = new QTranslator(QCoreApplication::instance());
    if (!traduccion->load(QStringLiteral("qtbase_es"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traduccion;
        return false;
    }
    QCoreApplication::installTranslator(traduccion);
    instalada = true;
    return true;
}
