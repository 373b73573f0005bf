// Starting and leaving the program: the first-start dialog, the closing
// question, the about box, and the real program started on a program folder
// of its own.
#include "AcercaDe.h"
#include "AlAbrirse.h"
#include "BaseSqlite.h"
#include "Importando.h"
#include "OperadorDePrueba.h"
#include "Practica.h"
#include "PrimerInicio.h"
#include "ProgramaDePrueba.h"
#include "TablaDePrueba.h"

#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
extern "C" {
#include <paradox.h>
}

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

    // The first start's import: an old installation comes in through the
    // real command and the dialog ends with the practice imported, the
    // report shown; "Cancelar" stops it with nothing imported.
    void importaDesdeElPrimerInicio()
    {
        TOperadorDePrueba operador;
        QTemporaryDir anterior, programa;
        TablaDePrueba profesional({{"Profesional", pxfAlpha, 50}, {"Matricula", pxfAlpha, 10}});
        profesional.Agregar({QByteArray("Dr. Viejo"), QByteArray("MN 1")});
        profesional.Escribir(anterior.path(), QStringLiteral("Profesional.db"));
        TablaDePrueba pacientes({{"Control", pxfLong}, {"Apellido", pxfAlpha, 25}});
        pacientes.Agregar({7, QByteArray("Gomez")});
        pacientes.Escribir(anterior.path(), QStringLiteral("Pacientes.DB"));
        const QString carpeta = programa.path() + u'/';
        // Open, as the program has it while the dialog shows.
        auto base = Practica::AbrirBase(carpeta);
        QVERIFY(Practica::PracticaVacia(*base));

        TPrimerInicio d;
        QVERIFY(d.bImportar->isHidden());
        d.PermitirImportar(QStringLiteral(PRELVO_IMPORTAR), carpeta);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QVERIFY(d.bImportar->isVisible());

        QTimer::singleShot(0, [] {
            for (QWidget* ventana : QApplication::topLevelWidgets())
                if (auto* importando = qobject_cast<TImportando*>(ventana))
                    importando->bCancelar->click();
        });
        QVERIFY(!d.ImportarDesde(anterior.path()));
        QVERIFY(!d.Importada());
        QCOMPARE(operador.errores.value(0),
                 QStringLiteral("Se canceló la importación: no se importó nada."));
        QVERIFY(Practica::PracticaVacia(*base));
        QVERIFY(d.isVisible());

        QVERIFY(d.ImportarDesde(anterior.path()));
        QVERIFY(d.Importada());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(operador.mostrados.value(0).contains(QStringLiteral("Pacientes.DB: 1 leídas")));
        QVERIFY(!Practica::PracticaVacia(*base));
    }

    // Every way of closing asks first. Cancel keeps the window, its view and
    // the tables as they were; OK offers the backup and lets the window go.
    void preguntaAlCerrar_data()
    {
        QTest::addColumn<bool>("respuesta");
        QTest::addColumn<bool>("conElBoton");
        QTest::newRow("Aceptar, boton Cerrar") << true << true;
        QTest::newRow("Cancelar, boton Cerrar") << false << true;
        QTest::newRow("Aceptar, cierre de la ventana") << true << false;
        QTest::newRow("Cancelar, cierre de la ventana") << false << false;
    }
    void preguntaAlCerrar()
    {
        QFETCH(bool, respuesta);
        QFETCH(bool, conElBoton);
        TProgramaDePrueba p;
        TFormaPrincipal& forma = p.Forma();
        p.Mostrar();
        QCOMPARE(forma.windowTitle(), QString("Consultorio Odontológico Dra. Prueba"));
        const QString seleccion = forma.SeleccionActiva->text();
        QSignalSpy ramas(&forma, &TFormaPrincipal::RamaEjecutada);
        p.Operador.respuestas.push_back(respuesta);
        if (conElBoton)
            QTest::mouseClick(forma.sbCerrar, Qt::LeftButton);
        else
            forma.close();
        QCOMPARE(p.Operador.preguntas, QStringList{"¿Esta seguro que desea cerrar el sistema?"});
        QCOMPARE(forma.isVisible(), !respuesta);
        QCOMPARE(ramas.size(), respuesta ? 1 : 0);
        if (respuesta) QCOMPARE(ramas.at(0).at(0).toString(), QString("ProponerCopiaDeSeguridad"));
        if (!respuesta) {
            QCOMPARE(forma.SeleccionActiva->text(), seleccion);
            QCOMPARE(forma.CabeceraActiva(), QString("Turnos"));
            QVERIFY(p.Modulo().tTurnos->Activo());
            QCOMPARE(p.Modulo().tTurnos->CantidadDeRegistros(), 48);
        }
    }

    // The about box: its texts, the program's keys, its size, and "Aceptar" closes it.
    void acercaDe()
    {
        TProgramaDePrueba p;
        p.Mostrar();
        QString fallas;
        TAlAbrirse cerrador([&fallas](QDialog* d) {
            auto* caja = qobject_cast<TAboutBox*>(d);
            if (!caja) return;
            auto revisar = [&fallas](bool bien, const char* que) {
                if (!bien) fallas += QString::fromLatin1(que) + u' ';
            };
            revisar(caja->windowTitle() == "Acerca de Prelvo", "titulo");
            // As wide as ever, taller by the list of keys.
            revisar(caja->width() == 298 && caja->height() > 213, "tamano");
            revisar(caja->Teclas->isVisible() && caja->Teclas->text().contains("Ctrl+P") &&
                        caja->Teclas->geometry().bottom() < caja->OKButton->y(),
                    "teclas");
            revisar(caja->minimumSize() == caja->maximumSize(), "marco fijo");
            revisar(caja->ProductName->text() == "Prelvo", "producto");
            revisar(caja->ProductName->font().bold() && caja->ProductName->font().italic(),
                    "letra");
            revisar(caja->Version->text() == "Version 1.0", "version");
            revisar(!caja->Copyright->text().isEmpty() && !caja->Comments->text().isEmpty(),
                    "autor y derechos");
            revisar(!caja->ProgramIcon->pixmap().isNull(), "icono");
            revisar(caja->OKButton->isDefault() && caja->OKButton->text() == "Aceptar", "Aceptar");
            QTest::mouseClick(caja->OKButton, Qt::LeftButton);
            revisar(!caja->isVisible() && caja->result() == QDialog::Accepted, "Aceptar cierra");
        });
        QTest::mouseClick(p.Forma().sbAcercaDe, Qt::LeftButton);
        QCOMPARE(cerrador.Abiertos, QStringList{"TAboutBox"});
        QVERIFY2(fallas.isEmpty(), qPrintable(fallas));
    }

    // The installed program on a practice: it starts, makes its folders and
    // pick lists, removes what writes killed halfway left in its folders
    // (and nothing else), shows its window and ends cleanly.
    void elProgramaArrancaSobreSuCarpeta()
    {
        QTemporaryDir carpeta;
        {
            TBaseSqlite base(carpeta.filePath("Datos/Prelvo.db"), carpeta.path());
            Practica::CrearPracticaVacia(base, "Dra. Prueba", "MP 1");
        }
        const QStringList restos = {".Sistema.Ini.a1B2c3",
                                    "Datos/.Direcciones.Txt.0123456789ab.parcial",
                                    "Datos/.Prelvo.db.0123456789ab.parcial-wal",
                                    "Imagenes/.placa.png.0123456789ab.parcial",
                                    "config/Prelvo/.Kovrel.Ini.0123456789ab.parcial",
                                    ".Restauracion.0123456789ab.parcial/Imagenes/placa.png"};
        const QStringList ajenos = {"Imagenes/.oculto", "Datos/.notas.txt.backup"};
        for (const QString& ruta : restos + ajenos) {
            QVERIFY(QDir().mkpath(QFileInfo(carpeta.filePath(ruta)).absolutePath()));
            QFile f(carpeta.filePath(ruta));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QImage captura = Capturar(carpeta);
        QCOMPARE(captura.size(), QSize(790, 569));
        for (const char* ruta : {"Imagenes", "Videos", "Datos/EstadoDeTurnos.Txt",
                                 "Datos/TiposDeDocumento.Txt", "config/Prelvo/Temp/Kovrel"})
            QVERIFY2(QFileInfo::exists(carpeta.filePath(ruta)), ruta);
        for (const QString& ruta : ajenos)
            QVERIFY2(QFileInfo::exists(carpeta.filePath(ruta)), qPrintable(ruta));
        for (const QString& ruta : restos)
            QVERIFY2(!QFileInfo::exists(carpeta.filePath(ruta)), qPrintable(ruta));
        QVERIFY(!QFileInfo::exists(carpeta.filePath(".Restauracion.0123456789ab.parcial")));
    }

    // A practice on the embedded engine never loads the server's client
    // library nor what it brings (TLS, LDAP): the running program's memory
    // map is watched from start to end. (Kerberos is not watched: Qt's
    // network library, which the video player brings, links it.)
    void sinElClienteDelServidor()
    {
        QTemporaryDir carpeta;
        {
            TBaseSqlite base(carpeta.filePath("Datos/Prelvo.db"), carpeta.path());
            Practica::CrearPracticaVacia(base, "Dra. Prueba", "MP 1");
        }
        QStringList cargadas;
        const QImage captura = Capturar(carpeta, [&](qint64 pid) {
            QFile mapa(QStringLiteral("/proc/%1/maps").arg(pid));
            if (!mapa.open(QIODevice::ReadOnly)) return;
            for (const QByteArray& linea : mapa.readAll().split('\n'))
                for (const char* biblioteca : {"libpq.so", "libssl.so", "libldap"})
                    if (linea.contains(biblioteca) && !cargadas.contains(biblioteca))
                        cargadas << biblioteca;
        });
        QCOMPARE(captura.size(), QSize(790, 569));
        QCOMPARE(cargadas, QStringList());
    }

    // A folder without a practice: the program makes the database and shows
    // the first-start dialog (what the README's start command and CI see).
    void unaCarpetaNuevaMuestraElPrimerInicio()
    {
        QTemporaryDir carpeta;
        const QImage captura = Capturar(carpeta);
        QVERIFY(!captura.isNull());
        QVERIFY(captura.width() < 790);
        QVERIFY(QFileInfo(carpeta.filePath("Datos/Prelvo.db")).size() > 0);
        TBaseSqlite base(carpeta.filePath("Datos/Prelvo.db"), carpeta.path());
        QVERIFY(Practica::PracticaVacia(base));
    }

    // The practice the developers look at: it is made, and the program shows
    // it, with the caption bars in their grey.
    void laPracticaDeMuestra()
    {
        QTemporaryDir carpeta;
        QProcess muestra;
        muestra.start(PRELVO_AUXILIARES "/aux_practica_de_muestra",
                      {carpeta.path(), carpeta.filePath("config/Prelvo")});
        QVERIFY(muestra.waitForFinished(30000));
        QCOMPARE(muestra.exitCode(), 0);
        const QImage captura = Capturar(carpeta);
        QCOMPARE(captura.size(), QSize(790, 569));
        QCOMPARE(QColor(captura.pixel(500, 69 + 40)), QColor(128, 128, 128));
    }

private:
    // Runs the program installed in `carpeta` until it has saved its
    // picture, and gives the picture.
    static QImage Capturar(const QTemporaryDir& carpeta,
                           const std::function<void(qint64)>& mientrasCorre = {})
    {
        const QString programa = carpeta.filePath("Prelvo");
        const QString archivo = carpeta.filePath("captura.png");
        if (!QFile::copy(PRELVO_EJECUTABLE, programa)) return {};
        QProcess proceso;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert("QT_QPA_PLATFORM", "offscreen");
        entorno.insert("XDG_CONFIG_HOME", carpeta.filePath("config"));
        entorno.insert("PRELVO_CAPTURA", archivo);
        proceso.setProcessEnvironment(entorno);
        proceso.start(programa, {});
        if (mientrasCorre) {
            QElapsedTimer reloj;
            reloj.start();
            while (!proceso.waitForFinished(20) && reloj.elapsed() < 30000)
                mientrasCorre(proceso.processId());
        }
        if (proceso.state() != QProcess::NotRunning && !proceso.waitForFinished(30000)) return {};
        if (proceso.exitStatus() != QProcess::NormalExit || proceso.exitCode() != 0) return {};
        return QImage(archivo);
    }
};

QTEST_MAIN(PruebaInicio)
#include "test_inicio.moc"
