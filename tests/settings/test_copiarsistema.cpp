// The backup on exit through its dialog, on a real practice on each engine:
// what each option does, the backup folder's layout, a second backup over a
// first, what is never copied, a database posted a moment ago, and bad
// destinations (missing parent, read-only, blanks and accents), each failure
// said and none taken for success; a practice with far fewer rows than its
// backup replaces it only when the user says so, and the backup of an
// earlier day is kept beside it.
#include "AlAbrirse.h"
#include "AnimacionDeCopia.h"
#include "CajaDeCarpeta.h"
#include "Configuracion.h"
#include "CopiaDeBase.h"
#include "CopiarSistema.h"
#include "DiscoLleno.h"
#include "ErrorDePrelvo.h"
#include "InstalacionDePrueba.h"
#include "Modulo.h"
#include "OperadorDePrueba.h"
#include "SinPrivilegios.h"
#include "Tabla.h"

#include <QDirIterator>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <sys/stat.h>
#include <utime.h>

namespace {

QStringList Nombres(const QString& carpeta, QDir::Filters filtro = QDir::AllEntries)
{
    return QDir(carpeta).entryList(filtro | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

class PruebaCopiarSistema : public QObject
{
    Q_OBJECT

    TOperadorDePrueba operador_;
    std::unique_ptr<TInstalacionDePrueba> inst_;
    std::unique_ptr<TModulo> modulo_;
    std::unique_ptr<TCopiarSistema> dialogo_;
    std::unique_ptr<QTemporaryDir> afuera_;

    QString destino(const QString& nombre = QStringLiteral("Copia")) const
    {
        return afuera_->filePath(nombre);
    }
    // Another user may read the installation (the program made it private)
    // and its Kovrel.Ini, and write where the backups go.
    void abrirAOtroUsuario()
    {
        QStringList todo{inst_->Ruta(QString())};
        for (QDirIterator i(inst_->Ruta(QString()),
                            QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
             i.hasNext();)
            todo << i.next();
        for (const QString& c : std::as_const(todo))
            ::chmod(QFile::encodeName(c).constData(), QFileInfo(c).isDir() ? 0755 : 0644);
        ::chmod(QFile::encodeName(afuera_->path()).constData(), 0777);
    }
    void configurar(int opcion, const QString& carpeta)
    {
        TConfiguracion c(inst_->CarpetaDelSistema(), inst_->CarpetaWindows());
        c.EscribirCopia(opcion);
        c.EscribirCarpetaDeCopia(carpeta);
    }

private slots:
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }

    void init()
    {
        operador_.Reiniciar();
        inst_ = std::make_unique<TInstalacionDePrueba>();
        QVERIFY(inst_->Valida());
        afuera_ = std::make_unique<QTemporaryDir>();
        modulo_ = inst_->CrearModulo();
        dialogo_ =
            std::make_unique<TCopiarSistema>(inst_->CarpetaDelSistema(), inst_->CarpetaWindows());
        dialogo_->EstablecerEjecutable(inst_->Ejecutable());
    }
    void cleanup()
    {
        dialogo_.reset();
        modulo_.reset();
        inst_.reset();
        afuera_.reset();
    }

    // The dialog at rest.
    void enReposo()
    {
        QCOMPARE(dialogo_->windowTitle(), QString("Copia de seguridad"));
        QCOMPARE(dialogo_->height(), 200);
        QCOMPARE(dialogo_->Etiqueta->text(), QString("Hacer &copia de seguridad en:"));
        QCOMPARE(dialogo_->Etiqueta->buddy(), dialogo_->CopiarEn);
        QVERIFY(dialogo_->CopiarEn->isReadOnly());
        QCOMPARE(dialogo_->HacerCopia->text(), QString("&Hacer copia"));
        QCOMPARE(dialogo_->Cancelar->text(), QString("&No hacer copia"));
        QVERIFY(dialogo_->Explicacion->text().startsWith(
            "A continuación se guardará una copia de seguridad del sistema.\n\nUna copia"));
        QCOMPARE(dialogo_->lCopiando->text(), QString("Copiando el sistema..."));
        QVERIFY(dialogo_->lCopiando->isHidden());
        QVERIFY(!dialogo_->Animar->Activa());
    }

    // What each option and folder does on exit.
    void alSalir_data()
    {
        QTest::addColumn<int>("opcion"); // -1: no Kovrel.Ini at all
        QTest::addColumn<bool>("conCarpeta");
        QTest::addColumn<QString>("boton"); // pressed when the dialog asks
        QTest::addColumn<bool>("preguntada");
        QTest::addColumn<bool>("copiada");
        QTest::newRow("sin Kovrel.Ini") << -1 << false << "" << false << false;
        QTest::newRow("recordar, sin carpeta") << 0 << false << "" << false << false;
        QTest::newRow("sin avisar, sin carpeta") << 1 << false << "" << false << false;
        QTest::newRow("no hacer copia, con carpeta") << 2 << true << "" << false << false;
        QTest::newRow("recordar, No hacer copia") << 0 << true << "Cancelar" << true << false;
        QTest::newRow("recordar, cierre de la ventana") << 0 << true << "cerrar" << true << false;
        QTest::newRow("recordar, Hacer copia") << 0 << true << "HacerCopia" << true << true;
        QTest::newRow("sin avisar") << 1 << true << "" << false << true;
    }
    void alSalir()
    {
        QFETCH(int, opcion);
        QFETCH(bool, conCarpeta);
        QFETCH(QString, boton);
        QFETCH(bool, preguntada);
        QFETCH(bool, copiada);
        if (opcion >= 0) configurar(opcion, conCarpeta ? destino() : QString());
        bool mostrado = false;
        if (preguntada)
            AlAbrirse<TCopiarSistema>([&](TCopiarSistema* d) {
                mostrado = true;
                QCOMPARE(d->CopiarEn->text(), destino());
                QVERIFY(d->HacerCopia->isEnabled() && d->Cancelar->isEnabled());
                if (boton == "cerrar")
                    d->close();
                else
                    QTest::mouseClick(d->findChild<QPushButton*>(boton), Qt::LeftButton);
            });
        QVERIFY(dialogo_->ProponerCopiaDeSeguridad());
        QCOMPARE(mostrado, preguntada);
        QVERIFY(!dialogo_->isVisible());
        QCOMPARE(QFileInfo::exists(destino()), copiada);
        QVERIFY(operador_.errores.isEmpty());
        QVERIFY(operador_.mostrados.isEmpty());
    }

    // A missing folder whose parent exists is made with its three folders;
    // the backup holds the running program's file under its own name,
    // Sistema.Ini, the database as one checked file (or dump) and every
    // plain file of the three folders; not Kovrel.Ini, not the database's
    // side files, not hidden files, not subfolders.
    void disposicionDeLaCopia()
    {
        TConfiguracion(inst_->CarpetaDelSistema(), inst_->CarpetaWindows()).EscribirCopia(1);
        inst_->Escribir(QStringLiteral("Imagenes/Paciente 7/placa.png"), "en una subcarpeta");
        inst_->Escribir(QStringLiteral("Imagenes/.oculto"), "oculto");
        inst_->Escribir(QStringLiteral("Datos/Notas del día.txt"), "texto");
        // Fifty patients posted a moment ago, still in the engine's log.
        inst_->CargarDatos(modulo_->Base(), 50);
        const auto tablas = Comparar::Tablas(modulo_->Base());
        configurar(1, destino());

        QList<TAvanceDeCopia> avances;
        connect(dialogo_.get(), &TCopiarSistema::Avance, this,
                [&](const TAvanceDeCopia& a) { avances << a; });
        QVERIFY(dialogo_->ProponerCopiaDeSeguridad());
        QVERIFY(operador_.errores.isEmpty());
        QVERIFY(operador_.mostrados.isEmpty());

        QCOMPARE(Nombres(destino()),
                 (QStringList{"Datos", "Imagenes", "Prelvo", "Sistema.Ini", "Videos"}));
        QCOMPARE(Comparar::Leer(destino("Copia/Prelvo")), Comparar::Leer(inst_->Ejecutable()));
        QCOMPARE(Comparar::Leer(destino("Copia/Sistema.Ini")),
                 Comparar::Leer(inst_->CarpetaDelSistema() + "Sistema.Ini"));
        const bool pg = inst_->Motor() == "postgresql";
        QStringList datos{"Comunicaciones.Txt",        "Direcciones.Txt",     "EntradasDeCaja.Txt",
                          "EstadoDeTurnos.Txt",        "Notas del día.txt",   "SalidasDeCaja.Txt",
                          "TiposDeComunicaciones.Txt", "TiposDeDocumento.Txt"};
        datos << (pg ? "Prelvo.dump" : "Prelvo.db");
        datos.sort();
        QCOMPARE(Nombres(destino("Copia/Datos")), datos);
        for (const QString& lista : datos)
            if (lista.endsWith(".Txt"))
                QCOMPARE(Comparar::Leer(destino("Copia/Datos/") + lista),
                         Comparar::Leer(inst_->CarpetaDelSistema() + "Datos/" + lista));
        QCOMPARE(Nombres(destino("Copia/Imagenes")),
                 (QStringList{"Radiografia 1.png", "Sonrisa.jpg"}));
        QCOMPARE(Nombres(destino("Copia/Videos")), QStringList{"Consulta.avi"});
        QVERIFY(!QFileInfo::exists(afuera_->filePath("Kovrel.Ini")));

        // The database copy holds every row posted, and is a sound practice.
        const MapeoDeBase mapeo = Practica::LeerMapeo(inst_->CarpetaDelSistema());
        const QString base = destino("Copia/Datos/") + CopiaDeBase::NombreEnLaCopia(mapeo);
        QCOMPARE(CopiaDeBase::Verificar(mapeo, base), QString());
        if (!pg) {
            TBaseSqlite copia(base);
            QCOMPARE(Comparar::Tablas(copia), tablas);
        }

        // The bar went up to every file and byte.
        QVERIFY(!avances.isEmpty());
        const TAvanceDeCopia& fin = avances.last();
        QCOMPARE(fin.archivosHechos, fin.archivosTotales);
        QCOMPARE(fin.archivosTotales, datos.size() + 5);
        QCOMPARE(fin.bytesHechos, fin.bytesTotales);
        QCOMPARE(dialogo_->UltimoResultado().archivosCopiados, fin.archivosTotales);
        QCOMPARE(dialogo_->height(), 200);
        QVERIFY(!dialogo_->Animar->Activa());
    }

    // A second backup into the same folder replaces the files of the same
    // name and leaves the backup's other files where they are.
    void segundaCopia()
    {
        configurar(1, destino());
        QVERIFY(dialogo_->ProponerCopiaDeSeguridad());
        QFile extra(destino("Copia/Imagenes/ya no está.png"));
        QVERIFY(extra.open(QIODevice::WriteOnly));
        extra.close();
        inst_->Escribir(QStringLiteral("Imagenes/Sonrisa.jpg"), "otra sonrisa");
        inst_->Escribir(QStringLiteral("Sistema.Ini"), "[Turnos]\r\nDuracion=3\r\n");
        inst_->CargarDatos(modulo_->Base(), 3);
        QVERIFY(dialogo_->ProponerCopiaDeSeguridad());
        QCOMPARE(Comparar::Leer(destino("Copia/Imagenes/Sonrisa.jpg")), QByteArray("otra sonrisa"));
        QCOMPARE(Comparar::Leer(destino("Copia/Sistema.Ini")),
                 QByteArray("[Turnos]\r\nDuracion=3\r\n"));
        QVERIFY(QFileInfo::exists(destino("Copia/Imagenes/ya no está.png")));
        if (inst_->Motor() == "sqlite") {
            TBaseSqlite copia(destino("Copia/Datos/Prelvo.db"));
            QCOMPARE(Comparar::Tablas(copia), Comparar::Tablas(modulo_->Base()));
        }
        // No temporary file is left behind.
        for (const char* c : {"Copia", "Copia/Datos", "Copia/Imagenes", "Copia/Videos"})
            for (const QString& n : Nombres(destino(QString::fromUtf8(c)), QDir::Files))
                QVERIFY2(!n.startsWith(u'.'), qPrintable(n));
    }

    // While it copies, the dialog is taller and shows the copying label, the
    // animation and the bar; the window keeps painting.
    void aspectoMientrasCopia()
    {
        inst_->Escribir(QStringLiteral("Videos/Grande.avi"), QByteArray(64 << 20, 'g'));
        configurar(1, destino());
        bool visto = false;
        connect(dialogo_.get(), &TCopiarSistema::Avance, this, [&] {
            if (visto) return;
            visto = true;
            QCOMPARE(dialogo_->height(), 300);
            QVERIFY(dialogo_->lCopiando->isVisible());
            QVERIFY(dialogo_->Progreso->isVisible());
            QVERIFY(dialogo_->Animar->Activa());
            QVERIFY(!dialogo_->HacerCopia->isEnabled() && dialogo_->Cancelar->isEnabled());
            QCOMPARE(dialogo_->Cancelar->text(), QString("&Detener copia"));
            QVERIFY(dialogo_->isModal() || dialogo_->windowModality() != Qt::NonModal);
        });
        QVERIFY(dialogo_->ProponerCopiaDeSeguridad());
        QVERIFY(visto);
        QCOMPARE(dialogo_->height(), 200);
        QVERIFY(dialogo_->lCopiando->isHidden());
    }

    // "Detener copia" stops a copy under way: the large video being copied
    // is left as the previous backup had it (here, not there) and nothing
    // half written stays; the user is told, and with the silent option the
    // program stays open.
    void detenerLaCopia()
    {
        inst_->Escribir(QStringLiteral("Videos/Grande.avi"), QByteArray(768 << 20, 'g'));
        configurar(1, destino());
        bool detenida = false;
        connect(dialogo_.get(), &TCopiarSistema::Avance, this, [&](const TAvanceDeCopia& a) {
            if (detenida || !a.archivo.endsWith("Grande.avi")) return;
            detenida = true;
            QTest::mouseClick(dialogo_->Cancelar, Qt::LeftButton);
        });
        QVERIFY(!dialogo_->ProponerCopiaDeSeguridad());
        QVERIFY(detenida);
        QCOMPARE(operador_.errores.size(), 1);
        QVERIFY2(operador_.errores[0].startsWith(
                     "La copia de seguridad se detuvo antes de terminar: lo ya copiado quedó"),
                 qPrintable(operador_.errores[0]));
        QCOMPARE(Nombres(destino("Copia/Videos")), QStringList{"Consulta.avi"});
        QVERIFY(QFileInfo::exists(destino("Copia/Imagenes/Sonrisa.jpg")));
        QCOMPARE(dialogo_->Cancelar->text(), QString("&No hacer copia"));
        QVERIFY(dialogo_->isHidden());
    }

    // A folder that cannot be made stops the backup with the standard error
    // box; without asking, the program stays open (false); when asked, the
    // dialog stays open and "No hacer copia" then lets the program end.
    void carpetaQueNoSePuedeCrear()
    {
        const QString sinPadre = afuera_->filePath("no existe/Copia");
        configurar(1, sinPadre);
        QVERIFY(!dialogo_->ProponerCopiaDeSeguridad());
        QCOMPARE(operador_.errores.size(), 1);
        QVERIFY2(operador_.errores[0].contains("no existe la carpeta"),
                 qPrintable(operador_.errores[0]));
        QVERIFY(!QFileInfo::exists(afuera_->filePath("no existe")));
        QVERIFY(!dialogo_->isVisible());

        operador_.Reiniciar();
        configurar(0, sinPadre);
        bool seguiaAbierto = false;
        AlAbrirse<TCopiarSistema>([&](TCopiarSistema* d) {
            QTest::mouseClick(d->HacerCopia, Qt::LeftButton);
            seguiaAbierto = d->isVisible() && d->HacerCopia->isEnabled();
            QTest::mouseClick(d->Cancelar, Qt::LeftButton);
        });
        QVERIFY(dialogo_->ProponerCopiaDeSeguridad());
        QVERIFY(seguiaAbierto);
        QCOMPARE(operador_.errores.size(), 1);
    }

    // The engine's words never reach the user: a database copy that cannot
    // be made says why in Spanish, a system error worded as for any other
    // file, and leaves nothing behind.
    void motivosDeLaBaseEnCastellano()
    {
        const MapeoDeBase mapeo = Practica::LeerMapeo(inst_->CarpetaDelSistema());
        QTemporaryDir afuera;
        QString motivo;
        try {
            CopiaDeBase::Copiar(mapeo, afuera.filePath("No existe/") +
                                           CopiaDeBase::NombreEnLaCopia(mapeo));
        } catch (const ErrorDePrelvo& e) {
            motivo = e.mensaje();
        }
        QVERIFY2(motivo.endsWith(": la carpeta " + afuera.filePath("No existe") + " no existe"),
                 qPrintable(motivo));

        if (inst_->Motor() != "sqlite") return;
        // A disk that refuses the writes halfway (here the size a process
        // may write).
        const QString cortada = DiscoLleno::ConLimiteDeTamano(
            16384, [&] { CopiaDeBase::Copiar(mapeo, afuera.filePath("Prelvo.db")); });
        QVERIFY2(cortada.endsWith(": el archivo supera el tamaño que el sistema le permite"),
                 qPrintable(cortada));
        QCOMPARE(QDir(afuera.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }

    // A read-only destination: a folder that cannot be made inside it stops
    // the backup; with its folders already there, every file that cannot be
    // written is listed with the reason, and the database too, so the
    // program stays open.
    void destinoDeSoloLectura()
    {
        configurar(1, destino());
        QDir().mkpath(destino());
        abrirAOtroUsuario();
        ::chmod(QFile::encodeName(destino()).constData(), 0555);
        {
            SinPrivilegios comoOtro;
            QVERIFY(!dialogo_->ProponerCopiaDeSeguridad());
        }
        QCOMPARE(operador_.errores.size(), 1);
        QVERIFY2(operador_.errores[0].contains("No se puede crear la carpeta"),
                 qPrintable(operador_.errores[0]));

        operador_.Reiniciar();
        ::chmod(QFile::encodeName(destino()).constData(), 0755);
        for (const char* c : {"Datos", "Imagenes", "Videos"})
            QDir(destino()).mkpath(c);
        for (const char* c : {"", "/Datos", "/Imagenes", "/Videos"})
            ::chmod(QFile::encodeName(destino() + c).constData(), 0555);
        {
            SinPrivilegios comoOtro;
            QVERIFY(!dialogo_->ProponerCopiaDeSeguridad());
        }
        for (const char* c : {"", "/Datos", "/Imagenes", "/Videos"})
            ::chmod(QFile::encodeName(destino() + c).constData(), 0755);
        QCOMPARE(operador_.errores.size(), 1);
        const QString& error = operador_.errores[0];
        QVERIFY2(error.startsWith("La copia de seguridad no tiene la base de datos."),
                 qPrintable(error));
        QVERIFY2(error.contains("Tampoco se copiaron:"), qPrintable(error));
        QVERIFY2(error.contains("Imagenes/Sonrisa.jpg: no hay permiso"), qPrintable(error));
        QVERIFY2(error.contains("Prelvo: no hay permiso"), qPrintable(error));
        QCOMPARE(dialogo_->UltimoResultado().noCopiados.size(), 12);
        QCOMPARE(Nombres(destino("Copia/Imagenes")), QStringList{});
    }

    // Files that cannot be read are listed, and the rest of the backup is made.
    void archivoIlegible()
    {
        configurar(1, destino());
        const QString foto = inst_->CarpetaDelSistema() + "Imagenes/Sonrisa.jpg";
        abrirAOtroUsuario();
        ::chmod(QFile::encodeName(foto).constData(), 0000);
        {
            SinPrivilegios comoOtro;
            QVERIFY(dialogo_->ProponerCopiaDeSeguridad());
        }
        QCOMPARE(operador_.errores, QStringList{});
        QCOMPARE(operador_.mostrados.size(), 1);
        QCOMPARE(operador_.mostrados[0],
                 QString("La copia de seguridad se hizo, pero no se copiaron estos archivos:\n"
                         "Imagenes/Sonrisa.jpg: no hay permiso"));
        QVERIFY(QFileInfo::exists(destino("Copia/Imagenes/Radiografia 1.png")));
    }

    // A backup folder with blanks and accents, chosen for this copy only in
    // the folder dialog of the remind option.
    void carpetaConEspaciosYAcentos()
    {
        const QString otra = destino("Copias del Consultorio/Año 2024 – Diciembre");
        QDir().mkpath(QFileInfo(otra).absolutePath());
        configurar(0, destino());
        AlAbrirse<TCopiarSistema>([&](TCopiarSistema* d) {
            AlAbrirse<QFileDialog>([otra](QFileDialog* fd) {
                QDir().mkpath(otra);
                fd->setDirectory(otra);
                static_cast<QDialog*>(fd)->accept();
            });
            QTest::mouseClick(d->CajaCopiarEn->Boton, Qt::LeftButton);
            QCOMPARE(d->CopiarEn->text(), otra);
            QTest::mouseClick(d->HacerCopia, Qt::LeftButton);
        });
        QVERIFY(dialogo_->ProponerCopiaDeSeguridad());
        QVERIFY(QFileInfo::exists(otra + "/Videos/Consulta.avi"));
        QVERIFY(!QFileInfo::exists(destino()));
        // Chosen for this copy only.
        QCOMPARE(
            TConfiguracion(inst_->CarpetaDelSistema(), inst_->CarpetaWindows()).CarpetaDeCopia(),
            destino());
        QVERIFY(operador_.errores.isEmpty());
    }
    // A practice with far fewer rows than the backup holds (its Prelvo.db
    // lost or emptied and taken for a new practice) never silently replaces
    // the backup: the user is asked, with both counts; declined, the backup
    // stays as it was. The backup as it stood before the first backup of the
    // day is kept under "Copia anterior", so a replacement accepted by
    // mistake still leaves the previous day's practice, and later backups
    // of the same day leave it alone.
    void practicaVaciaNoReemplazaLaCopia()
    {
        inst_->CargarDatos(modulo_->Base(), 50);
        int llenas = 0;
        for (const QStringList& filas : Comparar::Tablas(modulo_->Base()))
            llenas += int(filas.size());
        configurar(1, destino());
        QVERIFY(dialogo_->ProponerCopiaDeSeguridad());
        QCOMPARE(operador_.preguntas, QStringList{});
        const MapeoDeBase mapeo = Practica::LeerMapeo(inst_->CarpetaDelSistema());
        const QString nombre = CopiaDeBase::NombreEnLaCopia(mapeo);
        const QString base = destino("Copia/Datos/") + nombre;
        const QByteArray llena = Comparar::Leer(base);
        // Made yesterday.
        const QDateTime ayer = QDateTime::currentDateTime().addDays(-1);
        const utimbuf tiempos{ayer.toSecsSinceEpoch(), ayer.toSecsSinceEpoch()};
        QCOMPARE(::utime(QFile::encodeName(base).constData(), &tiempos), 0);

        for (const char* tabla : {"Pacientes", "Turnos", "MovimientosDeCaja", "Notas"})
            modulo_->Base().EjecutarDirecto(QStringLiteral("DELETE FROM \"%1\"").arg(tabla));
        int vacias = 0;
        for (const QStringList& filas : Comparar::Tablas(modulo_->Base()))
            vacias += int(filas.size());
        operador_.respuestas = {false};
        QVERIFY(dialogo_->ProponerCopiaDeSeguridad());
        QCOMPARE(operador_.preguntas.size(), 1);
        const QString& pregunta = operador_.preguntas[0];
        QVERIFY2(pregunta.contains(QStringLiteral("tiene %1 filas").arg(vacias)) &&
                     pregunta.contains(QStringLiteral("%1 filas").arg(llenas)) &&
                     pregunta.contains(destino()),
                 qPrintable(pregunta));
        QCOMPARE(Comparar::Leer(base), llena);
        QVERIFY(operador_.errores.isEmpty());

        operador_.Reiniciar();
        operador_.respuestas = {true};
        QVERIFY(dialogo_->ProponerCopiaDeSeguridad());
        QCOMPARE(operador_.preguntas.size(), 1);
        QVERIFY(Comparar::Leer(base) != llena);
        const QString anterior = destino("Copia/Copia anterior/Datos/") + nombre;
        QCOMPARE(Comparar::Leer(anterior), llena);
        QCOMPARE(Comparar::Leer(destino("Copia/Copia anterior/Imagenes/Sonrisa.jpg")),
                 Comparar::Leer(inst_->CarpetaDelSistema() + "Imagenes/Sonrisa.jpg"));

        // A practice about the size of its backup is not asked about; the
        // day's later backups keep the earlier day's.
        operador_.Reiniciar();
        QVERIFY(dialogo_->ProponerCopiaDeSeguridad());
        QCOMPARE(operador_.preguntas, QStringList{});
        QCOMPARE(Comparar::Leer(anterior), llena);
    }
};

QTEST_MAIN(PruebaCopiarSistema)
#include "test_copiarsistema.moc"
