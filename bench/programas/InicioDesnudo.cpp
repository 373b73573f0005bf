// The start of a plain Qt program doing the day book's first work on the
// practice in its folder: the store's SQLite settings, today's slots and
// note built if missing (one transaction), a window with a calendar and the
// day's slots in a QTableView over a QSqlQueryModel, the row of the present
// time selected, and the note. It ends once the grid has painted its first
// rows. Beside our start it leaves out: the toolbar, the navigation bar and
// caption bars, the data module's other tables, the settings files and pick
// lists, the row-lock file and the dialogs made at start.
#include "LibroDesnudo.h"
#include "PrimerPintado.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QHBoxLayout>
#include <QTableView>

namespace {

class TAplicacionDesnuda : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject* receptor, QEvent* evento) override
    {
        const QEvent::Type tipo = evento->type();
        const bool hecho = QApplication::notify(receptor, evento);
        PrimerPintado::AlEntregar(receptor, tipo);
        return hecho;
    }
};

} // namespace

int main(int argc, char** argv)
{
    TAplicacionDesnuda aplicacion(argc, argv);
    aplicacion.setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    const QString carpeta = QCoreApplication::applicationDirPath();
    const QSqlDatabase db = Desnudo::Abrir(
        QDir(carpeta).filePath(QStringLiteral("Datos/Prelvo.db")), QStringLiteral("Prelvo"));
    QWidget ventana;
    ventana.setFixedSize(790, 569);
    auto* calendario = new QCalendarWidget(&ventana);
    auto* libro = new TLibroDesnudo(db, &ventana);
    auto* fila = new QHBoxLayout(&ventana);
    fila->addWidget(calendario);
    fila->addWidget(libro, 1);
    libro->Mostrar(QDate::currentDate(), QTime::currentTime());
    ventana.show();
    return aplicacion.exec();
}
