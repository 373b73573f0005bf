// A practice's first day to its end, through the whole program: the address,
// the hours, a pick list and a backup folder set in the settings dialog
// opened from the toolbar; leaving the program makes the backup without a
// question; the restore later brings the practice back as it was left. A
// patient card still being typed when the program is left is stored (or
// dropped, as the user answers) before the backup, which then holds what
// the practice holds.
#include "AlAbrirse.h"
#include "CajaDeCarpeta.h"
#include "Configuracion.h"
#include "PanelDatosPacientes.h"
#include "ProgramaDePrueba.h"
#include "Restauracion.h"
#include "SelectorDeHora.h"
#include "Seteos.h"
#include "Tabla.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

namespace {

QByteArray Leer(const QString& archivo)
{
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no se puede leer)");
}

// The patients of a practice's data file, "Apellido, Nombre" in record order.
QStringList Pacientes(const QString& archivo, const QString& carpetaDelPrograma)
{
    TBaseSqlite base(archivo, carpetaDelPrograma);
    TTabla t(base, QStringLiteral("Pacientes.DB"));
    t.Abrir();
    QStringList pacientes;
    for (t.Primero(); !t.FinDeDatos(); t.Siguiente())
        pacientes << t.Campo(QStringLiteral("Apellido")).ComoTexto() + QStringLiteral(", ") +
                         t.Campo(QStringLiteral("Nombre")).ComoTexto();
    return pacientes;
}

QString Calle(const QString& carpetaDelPrograma)
{
    TBaseSqlite base(carpetaDelPrograma + QStringLiteral("Datos/Prelvo.db"), carpetaDelPrograma);
    TTabla t(base, QStringLiteral("Profesional.db"));
    t.Abrir();
    t.Primero();
    return t.Campo(QStringLiteral("Calle")).ComoTexto();
}

void Pagina(TSeteos* s, const char* nombre)
{
    for (int i = 0; i < s->Paginas->count(); ++i)
        if (s->Paginas->widget(i)->objectName() == QLatin1String(nombre))
            s->Paginas->setCurrentIndex(i);
}

} // namespace

class PruebaCopiaAlSalir : public QObject
{
    Q_OBJECT

private slots:
    void primerDiaCompleto()
    {
        QTemporaryDir afuera;
        const QString copias = afuera.filePath(QStringLiteral("Copias del consultorio"));
        QVERIFY(QDir().mkpath(copias));
        auto p = std::make_unique<TProgramaDePrueba>();
        // The program folder lives as long as `p`; the program itself ends
        // when it is left.
        const QString programa = p->CarpetaDelPrograma();
        p->Mostrar();

        QString fallas;
        {
            TAlAbrirse cerrador([&](QDialog* d) {
                auto* s = qobject_cast<TSeteos*>(d);
                if (!s) {
                    fallas += QStringLiteral("se abrió ") + d->objectName();
                    return;
                }
                QTest::keyClicks(s->eCalle, "Av. Rivadavia");
                Pagina(s, "tsTurnos");
                for (int i = 0; i < 8; ++i)
                    QTest::mouseClick(s->Horas[0], Qt::LeftButton, {},
                                      s->Horas[0]->FlechaArriba().center());
                Pagina(s, "tsListas");
                s->ElementosDeLaLista->moveCursor(QTextCursor::End);
                QTest::keyClick(s->ElementosDeLaLista, Qt::Key_Return);
                QTest::keyClicks(s->ElementosDeLaLista, "Consultorio");
                QTest::mouseClick(s->ActualizarLista, Qt::LeftButton);
                Pagina(s, "tsCopiaDeSeguridad");
                AlAbrirse<QFileDialog>([copias](QFileDialog* carpetas) {
                    carpetas->setDirectory(copias);
                    static_cast<QDialog*>(carpetas)->accept();
                });
                QTest::mouseClick(s->DirectorioDeCopia->Boton, Qt::LeftButton);
                QTest::mouseClick(s->bCerrar, Qt::LeftButton);
            });
            QTest::mouseClick(p->Forma().sbSeteos, Qt::LeftButton);
            QCOMPARE(cerrador.Abiertos, QStringList({"TSeteos"}));
        }
        QVERIFY2(fallas.isEmpty(), qPrintable(fallas));
        QVERIFY(Leer(programa + "Sistema.Ini").contains("Lunes1=8"));
        QVERIFY(Leer(programa + "Datos/Direcciones.Txt").endsWith("Consultorio\r\n"));
        QCOMPARE(Calle(programa), QString("Av. Rivadavia"));

        // Leaving: the question, then the backup without another one.
        p->Operador.respuestas.push_back(true);
        p->Forma().close();
        QVERIFY(!p->Forma().isVisible());
        QCOMPARE(p->Operador.preguntas.size(), 1);
        QVERIFY2(p->Operador.errores.isEmpty() && p->Operador.mostrados.isEmpty(),
                 qPrintable((p->Operador.errores + p->Operador.mostrados).join('\n')));
        p->Programa.reset();
        const QString ejecutable = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QCOMPARE(Leer(copias + u'/' + ejecutable), Leer(QCoreApplication::applicationFilePath()));
        QCOMPARE(Leer(copias + "/Sistema.Ini"), Leer(programa + "Sistema.Ini"));
        QCOMPARE(Leer(copias + "/Datos/Direcciones.Txt"), Leer(programa + "Datos/Direcciones.Txt"));
        QVERIFY(QFileInfo(copias + "/Datos/Prelvo.db").isFile());

        // The next days change things; the restore brings that evening back.
        const QByteArray lista = Leer(programa + "Datos/Direcciones.Txt");
        const QByteArray sistema = Leer(programa + "Sistema.Ini");
        {
            TBaseSqlite base(programa + "Datos/Prelvo.db", programa);
            base.EjecutarDirecto("UPDATE \"Profesional\" SET \"Calle\" = 'Otra calle'");
        }
        QFile::remove(programa + "Datos/Direcciones.Txt");
        QFile::remove(programa + "Sistema.Ini");
        QCOMPARE(Calle(programa), QString("Otra calle"));
        const QStringList informe = RestaurarPractica(copias, programa);
        QVERIFY(informe.last().startsWith("Lo reemplazado quedó en"));
        QCOMPARE(Calle(programa), QString("Av. Rivadavia"));
        QCOMPARE(Leer(programa + "Datos/Direcciones.Txt"), lista);
        QCOMPARE(Leer(programa + "Sistema.Ini"), sistema);
    }

    // A new patient whose names are still being typed when the program is
    // left: the question about the changed card comes before the backup,
    // and the backup holds what the practice then holds, the names stored
    // (OK) or the card left as it was stored (Cancel).
    void fichaEnEdicionAlSalir_data()
    {
        QTest::addColumn<bool>("guardar");
        QTest::addColumn<QStringList>("pacientes");
        QTest::newRow("guardar los cambios") << true << QStringList{"Rivas, Ana"};
        QTest::newRow("descartarlos") << false << QStringList{", "};
    }
    void fichaEnEdicionAlSalir()
    {
        QFETCH(bool, guardar);
        QFETCH(QStringList, pacientes);
        QTemporaryDir afuera;
        const QString copias = afuera.filePath(QStringLiteral("Copias"));
        auto p = std::make_unique<TProgramaDePrueba>();
        const QString programa = p->CarpetaDelPrograma();
        TConfiguracion configuracion(programa, p->CarpetaWindows());
        configuracion.EscribirCopia(1);
        configuracion.EscribirCarpetaDeCopia(copias);
        p->Mostrar();
        TFormaPrincipal& f = p->Forma();
        QTest::mouseClick(f.Header2, Qt::LeftButton);
        QTest::mouseClick(f.Button2, Qt::LeftButton);
        QTest::mouseClick(f.sbAgregar, Qt::LeftButton);
        QTest::keyClicks(f.pDatosPacientes->dbApellido, "Rivas");
        QTest::keyClicks(f.pDatosPacientes->dbNombre, "Ana");

        p->Operador.respuestas = {true, guardar};
        QTest::mouseClick(f.sbCerrar, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QCOMPARE(p->Operador.preguntas,
                 QStringList({"¿Esta seguro que desea cerrar el sistema?",
                              "La ficha del paciente ha sido modificada, ¿desea guardar los "
                              "cambios?"}));
        QVERIFY2(p->Operador.errores.isEmpty() && p->Operador.mostrados.isEmpty(),
                 qPrintable((p->Operador.errores + p->Operador.mostrados).join('\n')));
        p->Programa.reset();
        QCOMPARE(Pacientes(copias + "/Datos/Prelvo.db", programa), pacientes);
        QCOMPARE(Pacientes(programa + "Datos/Prelvo.db", programa), pacientes);
    }
};

QTEST_MAIN(PruebaCopiaAlSalir)
#include "test_copia_al_salir.moc"
