#include "Iconos.h"

#include <QCoreApplication>
#include <QHash>
#include <QPixmap>
#include <QStandardPaths>

namespace {

void prepararTema()
{
    static const bool preparado = [] {
        QStringList rutas = QIcon::themeSearchPaths();
        // The desktop may have left no search path at all (no XDG session).
        for (const QString& datos :
             QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
            rutas << datos + QStringLiteral("/icons");
        rutas << QStringLiteral("/usr/share/icons");
        rutas.removeDuplicates();
        QIcon::setThemeSearchPaths(rutas);
        QIcon::setThemeName(QString::fromLatin1(Iconos::Tema));
        return true;
    }();
    (void)preparado;
}

QIcon leerDelTema(const QString& nombre, int lado)
{
    const QIcon delTema = Iconos::TalCual(nombre);
    if (delTema.isNull()) return delTema;
    // The theme draws its coloured pictures at 16, 24 and 48 pixels; Qt never
    // enlarges, so a 32-pixel button would get the coarse 24-pixel one. The
    // 48-pixel drawing, reduced, looks as the theme means it to.
    const QPixmap grande = delTema.pixmap(QSize(48, 48));
    if (grande.width() <= lado) return delTema;
    return QIcon(grande.scaled(lado, lado, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace

QIcon Iconos::DelTema(const QString& nombre, int lado)
{
    // Each picture is read and reduced once: the program's own picture is
    // asked for by the application, the main window and the about box.
    static QHash<QPair<QString, int>, QIcon> hechos;
    // Pictures go with the application, never after it.
    static const bool alTerminar = (qAddPostRoutine([] { hechos.clear(); }), true);
    (void)alTerminar;
    const auto clave = qMakePair(nombre, lado);
    if (auto it = hechos.constFind(clave); it != hechos.constEnd()) return *it;
    const QIcon icono = leerDelTema(nombre, lado);
    hechos.insert(clave, icono);
    return icono;
}

QIcon Iconos::TalCual(const QString& nombre)
{
    prepararTema();
    return QIcon::fromTheme(nombre);
}

QIcon Iconos::DelPrograma()
{
    return DelTema(QStringLiteral("x-office-calendar"));
}
