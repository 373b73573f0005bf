#include "Iconos.h"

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

} // namespace

QIcon Iconos::DelTema(const QString& nombre, int lado)
{
    prepararTema();
    const QIcon delTema = QIcon::fromTheme(nombre);
    if (delTema.isNull()) return delTema;
    // The theme draws its coloured pictures at 16, 24 and 48 pixels; Qt never
    // enlarges, so a 32-pixel button would get the coarse 24-pixel one. The
    // 48-pixel drawing, reduced, looks as the theme means it to.
    const QPixmap grande = delTema.pixmap(QSize(48, 48));
    if (grande.width() <= lado) return delTema;
    return QIcon(grande.scaled(lado, lado, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QIcon Iconos::DelPrograma()
{
    return DelTema(QStringLiteral("x-office-calendar"));
}
