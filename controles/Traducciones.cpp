/*
 * Loads the Spanish qtbase catalogue and installs it as a child of the application. The guarded
 * pointer turns null when that translator is destroyed, so the next call then loads and installs a
 * new one.
 */
#include "Traducciones.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

bool InstalarTraducciones()
{
    // Once per program, whatever the machine's language: the interface is Spanish.
    static QPointer<QTranslator> qtbase;
    if (qtbase) return true;
    auto* traductor = new QTranslator(QCoreApplication::instance());
    if (!traductor->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traductor;
        return false;
    }
    QCoreApplication::installTranslator(traductor);
    qtbase = traductor;
    return true;
}
