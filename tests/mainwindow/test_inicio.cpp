// Starting the program: the first-start dialog, and the real program started
// on a program folder of its own.
#include "BaseSqlite.h"
#include "Operador.h"
#include "PrimerInicio.h"
#include "FormaPrincipal.h"
#include "Modulo.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

class PruebaInicio : public QObject
{
    Q_OBJECT

private slots:
    // Both fields are required; Tab goes from the name to the registration; Enter accepts.
    void dialogoDePrimerInicio()
    {
        TPrimerInicio d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        auto* aceptar = d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QVERIFY(!aceptar->isEnabled());
        QCOMPARE(QApplication::focusWidget(), d.eProfesional);
        QTest::keyClicks(d.eProfesional, "Dra. Ana Perez");
        QVERIFY(!aceptar->isEnabled());
        QTest::keyClick(d.eProfesional, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), d.eMatricula);
        QTest::keyClicks(d.eMatricula, "MP 1234");
        QVERIFY(aceptar->isEnabled());
        QTest::keyClick(d.eMatricula, Qt::Key_Return);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.Profesional(), QString("Dra. Ana Perez"));
        QCOMPARE(d.Matricula(), QString("MP 1234"));
    }

    // Closing asks first; Cancel keeps the window open.
    void preguntaAlCerrar_data()
    {
        QTest::addColumn<bool>("respuesta");
        QTest::newRow("Aceptar") << true;
        QTest::newRow("Cancelar") << false;
    }
    void preguntaAlCerrar()
    {
        QFETCH(bool, respuesta);
        QTemporaryDir carpeta;
        auto base = std::make_unique<TBaseSqlite>(carpeta.filePath("Datos/Prelvo.db"), carpeta.path());
        base->CrearPracticaVacia("Dra. Prueba", "MP 1");
        TOperadorAutomatico operador;
        TOperador::Instalar(&operador);
        {
            TModulo modulo(std::move(base), carpeta.path() + "/", carpeta.filePath("Windows"));
            TFormaPrincipal forma(modulo);
            QCOMPARE(forma.windowTitle(), QString("Prelvo - Dra. Prueba"));
            forma.show();
            operador.respuestas.push_back(respuesta);
            QCOMPARE(forma.close(), respuesta);
            QCOMPARE(operador.preguntas, QStringList{"¿Esta seguro que desea cerrar el sistema?"});
        }
        TOperador::Instalar(nullptr);
    }

    // The installed program on a practice: it starts, makes its folders and
    // pick lists, shows its window and ends cleanly.
    void elProgramaArrancaSobreSuCarpeta()
    {
        QTemporaryDir carpeta;
        const QString programa = carpeta.filePath("Prelvo");
        QVERIFY(QFile::copy(PRELVO_EJECUTABLE, programa));
        {
            TBaseSqlite base(carpeta.filePath("Datos/Prelvo.db"), carpeta.path());
            base.CrearPracticaVacia("Dra. Prueba", "MP 1");
        }
        QProcess proceso;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert("QT_QPA_PLATFORM", "offscreen");
        entorno.insert("XDG_CONFIG_HOME", carpeta.filePath("config"));
        entorno.insert("PRELVO_CAPTURA", carpeta.filePath("captura.png"));
        proceso.setProcessEnvironment(entorno);
        proceso.start(programa, {});
        QVERIFY(proceso.waitForFinished(30000));
        QCOMPARE(proceso.exitCode(), 0);
        QVERIFY(QFileInfo(carpeta.filePath("captura.png")).size() > 0);
        for (const char* ruta : {"Imagenes", "Videos", "Datos/EstadoDeTurnos.Txt", "Datos/TiposDeDocumento.Txt",
                                 "config/Prelvo/Temp/Kovrel"})
            QVERIFY2(QFileInfo::exists(carpeta.filePath(ruta)), ruta);
    }
};

QTEST_MAIN(PruebaInicio)
#include "test_inicio.moc"
