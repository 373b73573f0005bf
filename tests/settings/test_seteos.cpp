// The settings dialog through its real controls on a real practice: every
// arrow click writes its one key at once (the rest of the file byte for
// byte as it was), weekdays load their own hours, pick lists are stored
// only by their button, folders are chosen in the folder dialog, the
// professional's row is stored by "Cerrar" and never by the title bar; a
// file that cannot be written is reported and changes nothing.
#include "AlAbrirse.h"
#include "ArchivoIni.h"
#include "CajaDeCarpeta.h"
#include "Configuracion.h"
#include "InstalacionDePrueba.h"
#include "ListaDeOpciones.h"
#include "Modulo.h"
#include "OperadorDePrueba.h"
#include "SelectorDeHora.h"
#include "Seteos.h"
#include "SinPrivilegios.h"
#include "Tabla.h"
#include "Teclado.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include <sys/stat.h>

namespace {

// A radio button takes clicks on its circle and its text only.
void Marcar(QAbstractButton* boton)
{
    QTest::mouseClick(boton, Qt::LeftButton, {}, QPoint(8, boton->height() / 2));
}

void Clic(TSelectorDeHora* caja, bool arriba)
{
    QTest::mouseClick(caja, Qt::LeftButton, {},
                      (arriba ? caja->FlechaArriba() : caja->FlechaAbajo()).center());
}

QString Profesional(TBaseDeDatos& base, const QString& campo)
{
    TTabla t(base, QStringLiteral("Profesional.db"));
    t.Abrir();
    t.Primero();
    return t.Campo(campo).ComoTexto();
}

} // namespace

class PruebaSeteos : public QObject
{
    Q_OBJECT

    TOperadorDePrueba operador_;
    std::unique_ptr<TInstalacionDePrueba> inst_;
    std::unique_ptr<TModulo> modulo_;
    std::unique_ptr<TSeteos> seteos_;

    QString sistemaIni() const
    {
        return inst_->CarpetaDelSistema() + QStringLiteral("Sistema.Ini");
    }
    QString kovrelIni() const { return inst_->CarpetaWindows() + QStringLiteral("/Kovrel.Ini"); }
    void mostrar()
    {
        seteos_->show();
        QVERIFY(QTest::qWaitForWindowExposed(seteos_.get()));
    }
    void pagina(const char* nombre)
    {
        QTabWidget* p = seteos_->Paginas;
        for (int i = 0; i < p->count(); ++i)
            if (p->widget(i)->objectName() == QLatin1String(nombre)) p->setCurrentIndex(i);
    }

private slots:
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }

    void init()
    {
        operador_.Reiniciar();
        inst_ = std::make_unique<TInstalacionDePrueba>();
        QVERIFY(inst_->Valida());
        QFile::remove(sistemaIni());
        modulo_ = inst_->CrearModulo();
        seteos_ = std::make_unique<TSeteos>(*modulo_, inst_->CarpetaDelSistema(),
                                            inst_->CarpetaWindows());
    }
    void cleanup()
    {
        seteos_.reset();
        modulo_.reset();
        inst_.reset();
    }

    // What a new installation shows, and what showing writes: nothing.
    void alMostrarSinArchivos()
    {
        QFile::remove(kovrelIni());
        mostrar();
        QCOMPARE(seteos_->windowTitle(), QString("Seteos del sistema"));
        QCOMPARE(seteos_->Paginas->currentIndex(), 0);
        QStringList paginas;
        for (int i = 0; i < seteos_->Paginas->count(); ++i)
            paginas << seteos_->Paginas->tabText(i);
        QCOMPARE(paginas, (QStringList{"Profesional", "Turnos", "Listas", "Carpetas", "Odontograma",
                                       "Copia de seguridad"}));
        QCOMPARE(seteos_->eProfesional->text(), QString("Dra. Prueba"));
        QVERIFY(seteos_->eProfesional->isReadOnly() && seteos_->eMatricula->isReadOnly());
        QCOMPARE(seteos_->eMatricula->text(), QString("MP 1234"));
        QCOMPARE(seteos_->DiaSeleccionado, QString("Lunes"));
        QCOMPARE(seteos_->Dias->checkedId(), 0);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(seteos_->Horas[size_t(i)]->text(), QString("00"));
            QCOMPARE(seteos_->Minutos[size_t(i)]->text(), QString("00"));
        }
        QCOMPARE(seteos_->Duracion->checkedId(), 2);
        QCOMPARE(seteos_->ListasDisponibles->currentItem()->text(),
                 QString("Tipos de direcciones"));
        QCOMPARE(seteos_->ElementosDeLaLista->toPlainText(),
                 OpcionesIniciales(ListaDirecciones).join(u'\n'));
        QVERIFY(!seteos_->ActualizarLista->isEnabled());
        pagina("tsCopiaDeSeguridad");
        QCOMPARE(seteos_->OpcionesDeCopia->checkedId(), 1);
        QCOMPARE(seteos_->DirectorioDeCopia->Carpeta(), QString());
        QVERIFY(seteos_->DirectorioDeCopia->Caja->isEnabled());
        QVERIFY(!QFile::exists(sistemaIni()));
        QVERIFY(!QFile::exists(kovrelIni()));
        QVERIFY(operador_.errores.isEmpty());
    }

    // Tuesday's afternoon "Hasta:" from 23 up shows 00 and writes Martes4=0,
    // the one key, in the file's own code page and line ends.
    void horaQueDaLaVuelta()
    {
        const QByteArray antes = "; horario\r\n[TurnosHoras]\r\nMi\xe9rcoles1=8\r\nMartes4=23\r\n"
                                 "Sabado1=9\r\n\r\n[TurnosMinutos]\r\nMartes4=30\r\n";
        inst_->Escribir(QStringLiteral("Sistema.Ini"), antes);
        mostrar();
        pagina("tsTurnos");
        Marcar(seteos_->Dias->button(1));
        QCOMPARE(seteos_->DiaSeleccionado, QString("Martes"));
        QCOMPARE(seteos_->Horas[3]->text(), QString("23"));
        QCOMPARE(seteos_->Minutos[3]->text(), QString("30"));
        Clic(seteos_->Horas[3], true);
        QCOMPARE(seteos_->Horas[3]->text(), QString("00"));
        QByteArray esperado = antes;
        esperado.replace("Martes4=23", "Martes4=0");
        QCOMPARE(Comparar::Leer(sistemaIni()), esperado);
        Clic(seteos_->Horas[3], false);
        QCOMPARE(seteos_->Horas[3]->text(), QString("23"));
        QCOMPARE(Comparar::Leer(sistemaIni()), antes);
        // Wednesday's key keeps its accent as one byte.
        Marcar(seteos_->Dias->button(2));
        QCOMPARE(seteos_->Horas[0]->text(), QString("08"));
    }

    // The minute down from 00 shows 55; the minute arrows step by five.
    void minutoQueDaLaVuelta()
    {
        mostrar();
        pagina("tsTurnos");
        Clic(seteos_->Minutos[0], false);
        QCOMPARE(seteos_->Minutos[0]->text(), QString("55"));
        QCOMPARE(TConfiguracion(inst_->CarpetaDelSistema()).Minuto("Lunes", 1), 55);
        Clic(seteos_->Minutos[0], true);
        Clic(seteos_->Minutos[0], true);
        QCOMPARE(seteos_->Minutos[0]->text(), QString("05"));
        QCOMPARE(Comparar::Leer(sistemaIni()), QByteArray("[TurnosMinutos]\r\nLunes1=5\r\n"));
    }

    // Another weekday shows its own stored hours; back on Monday the clicks
    // made there are on screen, since each was written at once.
    void cambioDeDia()
    {
        TConfiguracion(inst_->CarpetaDelSistema()).EscribirHora("Jueves", 3, 14);
        mostrar();
        pagina("tsTurnos");
        for (int i = 0; i < 8; ++i)
            Clic(seteos_->Horas[0], true);
        Clic(seteos_->Minutos[1], true);
        Marcar(seteos_->Dias->button(3));
        QCOMPARE(seteos_->DiaSeleccionado, QString("Jueves"));
        QCOMPARE(seteos_->Horas[0]->text(), QString("00"));
        QCOMPARE(seteos_->Horas[2]->text(), QString("14"));
        Marcar(seteos_->Dias->button(0));
        QCOMPARE(seteos_->Horas[0]->text(), QString("08"));
        QCOMPARE(seteos_->Minutos[1]->text(), QString("05"));
        const TConfiguracion c(inst_->CarpetaDelSistema());
        QCOMPARE(c.Horario("Lunes", 1), QString("08:00"));
        QCOMPARE(c.Horario("Lunes", 2), QString("00:05"));
        QCOMPARE(c.Horario("Jueves", 3), QString("14:00"));
        // Saturday's key has no accent.
        Marcar(seteos_->Dias->button(5));
        Clic(seteos_->Horas[0], true);
        QCOMPARE(c.Hora("Sabado", 1), 1);
    }

    void duracion()
    {
        mostrar();
        pagina("tsTurnos");
        Marcar(seteos_->Duracion->button(3));
        QCOMPARE(TConfiguracion(inst_->CarpetaDelSistema()).Duracion(), 3);
        seteos_->hide();
        mostrar();
        QCOMPARE(seteos_->Duracion->checkedId(), 3);
    }

    // An edit of a list goes to its file only by "Actualizar lista";
    // choosing another list drops it, unasked.
    void listas()
    {
        const QString archivo =
            inst_->CarpetaDelSistema() + QStringLiteral("Datos/Direcciones.Txt");
        const QByteArray antes = Comparar::Leer(archivo);
        mostrar();
        pagina("tsListas");
        QPlainTextEdit* editor = seteos_->ElementosDeLaLista;
        editor->setFocus();
        editor->moveCursor(QTextCursor::End);
        Teclear(editor, "\nQuinta de fin de semana");
        QVERIFY(seteos_->ActualizarLista->isEnabled());
        seteos_->ListasDisponibles->setCurrentRow(ListaEstadoDeTurnos);
        QCOMPARE(seteos_->ElementosDeLaLista->toPlainText(),
                 OpcionesIniciales(ListaEstadoDeTurnos).join(u'\n'));
        QVERIFY(!seteos_->ActualizarLista->isEnabled());
        seteos_->ListasDisponibles->setCurrentRow(ListaDirecciones);
        QCOMPARE(Comparar::Leer(archivo), antes);
        QVERIFY(!editor->toPlainText().contains("Quinta"));

        editor->moveCursor(QTextCursor::End);
        Teclear(editor, "\nQuinta de fin de semana\n");
        QTest::mouseClick(seteos_->ActualizarLista, Qt::LeftButton);
        QVERIFY(!seteos_->ActualizarLista->isEnabled());
        QCOMPARE(Comparar::Leer(archivo), antes + QByteArray("Quinta de fin de semana\r\n\r\n"));
        QCOMPARE(CargarLista(archivo).last(), QString());

        // A missing list shows empty, and saving creates it.
        const QString entradas =
            inst_->CarpetaDelSistema() + QStringLiteral("Datos/EntradasDeCaja.Txt");
        QFile::remove(entradas);
        seteos_->ListasDisponibles->setCurrentRow(ListaEntradasDeCaja);
        QCOMPARE(editor->toPlainText(), QString());
        QTest::keyClicks(editor, "Implante");
        QTest::mouseClick(seteos_->ActualizarLista, Qt::LeftButton);
        QCOMPARE(Comparar::Leer(entradas), QByteArray("Implante\r\n"));
        QVERIFY(operador_.errores.isEmpty());
    }

    // A list or an INI file that cannot be written: the standard error box,
    // the file as it was, the edit still there to try again.
    void archivosQueNoSePuedenEscribir()
    {
        const QString archivo =
            inst_->CarpetaDelSistema() + QStringLiteral("Datos/Direcciones.Txt");
        const QByteArray lista = Comparar::Leer(archivo);
        inst_->Escribir(QStringLiteral("Sistema.Ini"), "[TurnosHoras]\r\nLunes1=7\r\n");
        const QByteArray ini = Comparar::Leer(sistemaIni());
        mostrar();
        {
            SinPrivilegios comoOtro;
            ::chmod(QFile::encodeName(archivo).constData(), 0444);
            ::chmod(QFile::encodeName(sistemaIni()).constData(), 0444);
            ::chmod(QFile::encodeName(inst_->CarpetaDelSistema()).constData(), 0555);
            ::chmod(QFile::encodeName(inst_->CarpetaDelSistema() + "Datos").constData(), 0555);
            pagina("tsListas");
            seteos_->ElementosDeLaLista->moveCursor(QTextCursor::End);
            Teclear(seteos_->ElementosDeLaLista, "\nOtra");
            QTest::mouseClick(seteos_->ActualizarLista, Qt::LeftButton);
            pagina("tsTurnos");
            Clic(seteos_->Horas[0], true);
            Marcar(seteos_->Duracion->button(0));
        }
        ::chmod(QFile::encodeName(inst_->CarpetaDelSistema()).constData(), 0755);
        ::chmod(QFile::encodeName(inst_->CarpetaDelSistema() + "Datos").constData(), 0755);
        QCOMPARE(operador_.errores.size(), 3);
        for (const QString& e : std::as_const(operador_.errores))
            QVERIFY2(e.startsWith("No se puede escribir el archivo "), qPrintable(e));
        QVERIFY(operador_.errores[0].contains("Direcciones.Txt"));
        QCOMPARE(Comparar::Leer(archivo), lista);
        QCOMPARE(Comparar::Leer(sistemaIni()), ini);
        QVERIFY(seteos_->ActualizarLista->isEnabled());
        QCOMPARE(seteos_->Horas[0]->text(), QString("08"));
    }

    // Characters the files' code page lacks: a folder or a list item with
    // them is refused, naming them; the folder box goes back to the folder
    // stored, the list editor keeps the edit to mend, and neither file
    // changes.
    void caracteresQueLosArchivosNoGuardan()
    {
        TConfiguracion c(inst_->CarpetaDelSistema(), inst_->CarpetaWindows());
        c.EscribirCarpetaDeCopia(QStringLiteral("/media/copias"));
        c.EscribirCarpetaDeImagenes(1, QStringLiteral("/media/fotos"));
        const QByteArray kovrel = Comparar::Leer(kovrelIni());
        const QString polaca = inst_->Ruta(QStringLiteral("Łódź copia"));
        QVERIFY(QDir().mkpath(polaca));
        mostrar();
        struct Caso
        {
            const char* pagina;
            TCajaDeCarpeta* caja;
            QString guardada;
        };
        for (const Caso& caso :
             {Caso{"tsCopiaDeSeguridad", seteos_->DirectorioDeCopia,
                   QStringLiteral("/media/copias")},
              Caso{"tsCarpetas", seteos_->iCarpeta[0], QStringLiteral("/media/fotos")}}) {
            operador_.Reiniciar();
            pagina(caso.pagina);
            QCOMPARE(caso.caja->Carpeta(), caso.guardada);
            AlAbrirse([&](QDialog* d) {
                qobject_cast<QFileDialog*>(d)->setDirectory(polaca);
                d->accept();
            });
            QTest::mouseClick(caso.caja->Boton, Qt::LeftButton);
            QCOMPARE(operador_.errores.size(), 1);
            QVERIFY2(operador_.errores[0].contains("«Ł»") && operador_.errores[0].contains("«ź»"),
                     qPrintable(operador_.errores[0]));
            QCOMPARE(caso.caja->Carpeta(), caso.guardada);
            QCOMPARE(Comparar::Leer(kovrelIni()), kovrel);
        }

        operador_.Reiniciar();
        const QString archivo =
            inst_->CarpetaDelSistema() + QStringLiteral("Datos/Direcciones.Txt");
        const QByteArray lista = Comparar::Leer(archivo);
        pagina("tsListas");
        QPlainTextEdit* editor = seteos_->ElementosDeLaLista;
        editor->moveCursor(QTextCursor::End);
        QTest::keyClick(editor, Qt::Key_Return);
        editor->insertPlainText("Łódź ✓");
        const QString editado = editor->toPlainText();
        QTest::mouseClick(seteos_->ActualizarLista, Qt::LeftButton);
        QCOMPARE(operador_.errores.size(), 1);
        QVERIFY2(operador_.errores[0].contains("«✓»"), qPrintable(operador_.errores[0]));
        QCOMPARE(Comparar::Leer(archivo), lista);
        QCOMPARE(editor->toPlainText(), editado);
        QVERIFY(seteos_->ActualizarLista->isEnabled());
    }

    // A folder box takes no typing; a folder chosen in the folder dialog is
    // in Kovrel.Ini at once, with blanks and accents as chosen, and entering
    // the box again reads it back.
    void carpetasElegidas()
    {
        const QString elegida = inst_->Ruta(QStringLiteral("Imágenes de Pacientes/Año 2024"));
        QDir().mkpath(elegida);
        mostrar();
        pagina("tsCarpetas");
        QCOMPARE(seteos_->PaginasCarpetas->currentIndex(), 0);
        TCajaDeCarpeta* caja = seteos_->iCarpeta[2];
        QVERIFY(caja->Caja->isReadOnly());
        QString inicio;
        AlAbrirse([&](QDialog* d) {
            auto* dialogo = qobject_cast<QFileDialog*>(d);
            if (!dialogo) return d->reject();
            inicio = dialogo->directory().absolutePath();
            dialogo->setDirectory(elegida);
            static_cast<QDialog*>(dialogo)->accept();
        });
        QTest::mouseClick(caja->Boton, Qt::LeftButton);
        QCOMPARE(inicio, inst_->CarpetaDelSistema() + QStringLiteral("Imagenes"));
        QCOMPARE(caja->Carpeta(), elegida);
        QCOMPARE(TConfiguracion(inst_->CarpetaDelSistema(), inst_->CarpetaWindows())
                     .CarpetaDeImagenes(3),
                 elegida);
        // Cancelling the dialog changes nothing.
        AlAbrirse([](QDialog* d) { d->reject(); });
        QTest::mouseClick(caja->Boton, Qt::LeftButton);
        QCOMPARE(caja->Carpeta(), elegida);
        QVERIFY(operador_.errores.isEmpty());

        // From the keyboard the box itself opens the dialog, starting in its
        // folder; typing changes nothing.
        TCajaDeCarpeta* otra = seteos_->iCarpeta[3];
        otra->Caja->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(otra->Caja, "x");
        QVERIFY(otra->Carpeta().isEmpty());
        const QString segunda = inst_->Ruta(QStringLiteral("Radiografías"));
        QDir().mkpath(segunda);
        AlAbrirse([&](QDialog* d) {
            inicio = qobject_cast<QFileDialog*>(d)->directory().absolutePath();
            qobject_cast<QFileDialog*>(d)->setDirectory(segunda);
            d->accept();
        });
        QTest::keyClick(otra->Caja, Qt::Key_F4);
        QCOMPARE(otra->Carpeta(), segunda);
        AlAbrirse([&](QDialog* d) {
            inicio = qobject_cast<QFileDialog*>(d)->directory().absolutePath();
            d->reject();
        });
        QTest::keyClick(otra->Caja, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(inicio, segunda);
        QTest::keyClick(otra->Caja, Qt::Key_Tab);
        QCOMPARE(TConfiguracion(inst_->CarpetaDelSistema(), inst_->CarpetaWindows())
                     .CarpetaDeImagenes(4),
                 segunda);
    }

    // "No hacer copia de seguridad" disables the folder box and keeps its folder.
    void opcionSinCopiaConservaLaCarpeta()
    {
        TConfiguracion c(inst_->CarpetaDelSistema(), inst_->CarpetaWindows());
        c.EscribirCarpetaDeCopia(QStringLiteral("/media/copias"));
        mostrar();
        pagina("tsCopiaDeSeguridad");
        QCOMPARE(seteos_->DirectorioDeCopia->Carpeta(), QString("/media/copias"));
        Marcar(seteos_->OpcionesDeCopia->button(2));
        QVERIFY(!seteos_->DirectorioDeCopia->Caja->isEnabled());
        QVERIFY(!seteos_->DirectorioDeCopia->Boton->isEnabled());
        QCOMPARE(c.Copia(), 2);
        QCOMPARE(c.CarpetaDeCopia(), QString("/media/copias"));
        Marcar(seteos_->OpcionesDeCopia->button(0));
        QVERIFY(seteos_->DirectorioDeCopia->Caja->isEnabled());
        QCOMPARE(c.Copia(), 0);
    }

    // A damaged Kovrel.Ini reads as the defaults; a write adds its key and
    // keeps every other byte. One that is a folder cannot be written: said so.
    void kovrelDaniado()
    {
        QByteArray basura("\x00\x01[Prelvo\r\nCopia=\xff\xfe\r\n\x00garbage=", 31);
        QFile f(kovrelIni());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(basura);
        f.close();
        mostrar();
        pagina("tsCopiaDeSeguridad");
        QCOMPARE(seteos_->OpcionesDeCopia->checkedId(), 1);
        Marcar(seteos_->OpcionesDeCopia->button(0));
        QVERIFY(Comparar::Leer(kovrelIni()).startsWith(basura));
        QCOMPARE(TConfiguracion(inst_->CarpetaDelSistema(), inst_->CarpetaWindows()).Copia(), 0);
        QVERIFY(operador_.errores.isEmpty());

        QFile::remove(kovrelIni());
        QDir().mkpath(kovrelIni());
        Marcar(seteos_->OpcionesDeCopia->button(2));
        QCOMPARE(operador_.errores.size(), 1);
        QVERIFY2(operador_.errores[0].contains("Kovrel.Ini"), qPrintable(operador_.errores[0]));
    }

    // The professional's street: the title bar closes without storing it (it
    // stays pending on screen); "Cerrar" stores it.
    void profesionalSoloConCerrar()
    {
        mostrar();
        QCOMPARE(seteos_->PaginasProfesional->tabText(0), QString("Domicilio"));
        seteos_->eCalle->setFocus();
        QTest::keyClicks(seteos_->eCalle, "Av. Corrientes");
        QVERIFY(modulo_->tProfesional->EnEdicion());
        seteos_->close();
        QVERIFY(!seteos_->isVisible());
        auto otra = inst_->AbrirBase();
        QCOMPARE(Profesional(*otra, "Calle"), QString());
        mostrar();
        QCOMPARE(seteos_->eCalle->text(), QString("Av. Corrientes"));
        QTest::mouseClick(seteos_->bCerrar, Qt::LeftButton);
        QVERIFY(!seteos_->isVisible());
        QCOMPARE(seteos_->result(), int(QDialog::Accepted));
        QVERIFY(!modulo_->tProfesional->EnEdicion());
        QCOMPARE(Profesional(*otra, "Calle"), QString("Av. Corrientes"));
        QCOMPARE(Profesional(*otra, "Profesional"), QString("Dra. Prueba"));
        // The boxes hold no more than the fields.
        QCOMPARE(seteos_->eEmail->maxLength(), 50);
    }
};

QTEST_MAIN(PruebaSeteos)
#include "test_seteos.moc"
