/*
 * Runs the backup from a dialog, either after asking or at once, and keeps the window alive
 * meanwhile. ProponerCopiaDeSeguridad picks the way by the configuration; both ways reach
 * EjecutarCopia, which first counts rows and then copies, each on a worker thread, while a nested
 * event loop turns in enOtroHilo. Progress crosses threads through one mutex-guarded slot that a
 * timer empties. Because events are still handled during the copy, copiando_ guards against
 * closing, Escape and a second start, and enCurso_ lets the second button reach the running copy.
 */
#include "CopiarSistema.h"

#include "AnimacionDeCopia.h"
#include "CajaDeCarpeta.h"
#include "Configuracion.h"
#include "CopiaAnterior.h"
#include "ErrorDePrelvo.h"
#include "Operador.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <exception>

namespace {

constexpr int Ancho = 430;

QString tamano(qint64 bytes)
{
    // The traditional format counts in steps of 1024: 1572864 bytes read as 1.5 MB, with the
    // locale's decimal sign.
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

} // namespace

TCopiarSistema::TCopiarSistema(const QString& carpetaDelSistema, const QString& carpetaWindows,
                               QWidget* padre)
    : TDialogo(padre), carpetaDelSistema_(carpetaDelSistema), carpetaWindows_(carpetaWindows),
      ejecutable_(QCoreApplication::applicationFilePath())
{
    setObjectName(QStringLiteral("CopiarSistema"));
    setWindowTitle(QStringLiteral("Copia de seguridad"));
    // Only a close button in the title bar, and a fixed size.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(Ancho, AltoEnReposo);

    Imagen = new QLabel(this);
    Imagen->setObjectName(QStringLiteral("Imagen"));
    Imagen->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(32, 32));
    Imagen->setGeometry(10, 10, 32, 32);

    Explicacion = new QLabel(
        QStringLiteral(
            "A continuación se guardará una copia de seguridad del sistema.\n\nUna copia "
            "de seguridad es un duplicado del sistema de trabajo que se puede utilizar "
            "si el sistema se pierde o se daña."),
        this);
    Explicacion->setObjectName(QStringLiteral("Explicacion"));
    Explicacion->setWordWrap(true);
    Explicacion->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Explicacion->setGeometry(52, 8, Ancho - 62, 84);

    CajaCopiarEn = new TCajaDeCarpeta(
        this, QStringLiteral("CopiarEn"),
        QStringLiteral("Indique la carpeta en donde hacer la copia de seguridad"),
        [] { return QDir::homePath(); });
    CopiarEn = CajaCopiarEn->Caja;
    Etiqueta = new QLabel(QStringLiteral("Hacer &copia de seguridad en:"), this);
    Etiqueta->setObjectName(QStringLiteral("Etiqueta"));
    Etiqueta->setBuddy(CopiarEn);
    Etiqueta->setGeometry(10, 98, Ancho - 20, 18);
    CopiarEn->setGeometry(10, 118, Ancho - 48, 24);
    CajaCopiarEn->Boton->setGeometry(Ancho - 36, 118, 26, 24);

    HacerCopia = new QPushButton(QStringLiteral("&Hacer copia"), this);
    HacerCopia->setObjectName(QStringLiteral("HacerCopia"));
    HacerCopia->setDefault(true);
    HacerCopia->setGeometry(Ancho - 230, 158, 105, 28);
    Cancelar = new QPushButton(QStringLiteral("&No hacer copia"), this);
    Cancelar->setObjectName(QStringLiteral("Cancelar"));
    Cancelar->setAutoDefault(false);
    Cancelar->setGeometry(Ancho - 115, 158, 105, 28);
    connect(HacerCopia, &QPushButton::clicked, this, &TCopiarSistema::HacerCopiaClick);
    // While copying it stops the copy: a slow disk or a large video need
    // not be waited for.
    connect(Cancelar, &QPushButton::clicked, this, [this] {
        // During the row count copiando_ is already true but enCurso_ is still null, so there is
        // nothing to stop and a click does nothing.
        if (!copiando_)
            reject();
        else if (enCurso_)
            enCurso_->Detener();
    });

    // Below the resting height: seen only while copying.
    lCopiando = new QLabel(QStringLiteral("Copiando el sistema..."), this);
    lCopiando->setObjectName(QStringLiteral("lCopiando"));
    lCopiando->setAlignment(Qt::AlignCenter);
    lCopiando->setGeometry(10, 200, Ancho - 20, 18);
    lCopiando->hide();
    Animar = new TAnimacionDeCopia(this);
    Animar->setGeometry((Ancho - 200) / 2, 220, 200, 44);
    Progreso = new QProgressBar(this);
    Progreso->setObjectName(QStringLiteral("Progreso"));
    Progreso->setGeometry(10, 268, Ancho - 20, 22);
    Progreso->setRange(0, 1000);
    Progreso->setTextVisible(true);
    Progreso->setAlignment(Qt::AlignCenter);
    Progreso->hide();
}

void TCopiarSistema::closeEvent(QCloseEvent* evento)
{
    // A copy under way ends on its own; leaving it halfway would leave the
    // backup without the files still to come.
    if (copiando_) {
        evento->ignore();
        return;
    }
    TDialogo::closeEvent(evento);
}

void TCopiarSistema::keyPressEvent(QKeyEvent* evento)
{
    // Escape normally rejects a dialog, so it is swallowed here just as closeEvent refuses the
    // title bar's button.
    if (copiando_ && evento->key() == Qt::Key_Escape) return;
    TDialogo::keyPressEvent(evento);
}

bool TCopiarSistema::ProponerCopiaDeSeguridad()
{
    const TConfiguracion configuracion(carpetaDelSistema_, carpetaWindows_);
    const QString carpeta = configuracion.CarpetaDeCopia();
    const int opcion = configuracion.Copia();
    // Option 2 or a blank folder means no backup, 0 asks, and any other value copies without
    // asking.
    if (carpeta.trimmed().isEmpty() || opcion == 2) return true;
    CajaCopiarEn->PonerCarpeta(carpeta);
    mostrarCopiando(false);
    if (opcion == 0) {
        HacerCopia->setEnabled(true);
        Cancelar->setEnabled(true);
        // The result of the dialog is not looked at: once the user has been asked, the program may
        // end, whether a copy was made or not.
        exec();
        return true;
    }
    // EjecutarCopia puts the buttons back as it found them, so disabled here they stay so after
    // the copy, until this method enables them again.
    HacerCopia->setEnabled(false);
    Cancelar->setEnabled(false);
    // Shown without waiting, yet nothing else of the program can be used
    // while it copies.
    setWindowModality(Qt::ApplicationModal);
    // Modality takes effect when a window is shown, hence set before this and put back only after
    // hiding.
    show();
    // Declined by the user (a practice far smaller than its backup), the
    // backup stays as it was and the program may end.
    const bool hecha = EjecutarCopia() || declinada_;
    hide();
    setWindowModality(Qt::NonModal);
    HacerCopia->setEnabled(true);
    Cancelar->setEnabled(true);
    return hecha;
}

void TCopiarSistema::HacerCopiaClick()
{
    // After a failed or declined copy the dialog stays open, so another folder can be tried.
    if (EjecutarCopia()) accept();
}

void TCopiarSistema::mostrarCopiando(bool copiando)
{
    // The size alone reveals the animation, which is never hidden: it sits at y 220, past the
    // resting height of 200.
    setFixedSize(Ancho, copiando ? AltoCopiando : AltoEnReposo);
    lCopiando->setVisible(copiando);
    Progreso->setVisible(copiando);
    if (copiando) {
        Progreso->setValue(0);
        // An empty format keeps the bar's default percentage from showing until mostrarAvance has
        // figures to put there.
        Progreso->setFormat(QString());
        Animar->Iniciar();
    } else {
        Animar->Detener();
    }
}

void TCopiarSistema::mostrarAvance(const TAvanceDeCopia& a)
{
    // The bar counts in thousandths: 300 of 1200 bytes give 250. With nothing to copy the total is
    // 0, and the check avoids dividing by it.
    Progreso->setValue(
        a.bytesTotales > 0 ? int(1000.0 * double(a.bytesHechos) / double(a.bytesTotales)) : 0);
    Progreso->setFormat(QStringLiteral("%1 de %2 archivos, %3 de %4")
                            .arg(a.archivosHechos)
                            .arg(a.archivosTotales)
                            .arg(tamano(a.bytesHechos), tamano(a.bytesTotales)));
    Progreso->setToolTip(QDir::toNativeSeparators(a.archivo));
    emit Avance(a);
}

void TCopiarSistema::enOtroHilo(const std::function<void()>& trabajo)
{
    QThread* hilo = QThread::create(trabajo);
    QEventLoop bucle;
    // The signal comes from the worker thread, so quit is queued to this one: work that ends
    // before the loop starts still ends it.
    connect(hilo, &QThread::finished, &bucle, &QEventLoop::quit);
    hilo->start();
    bucle.exec();
    // A QThread must not be destroyed while running. Since this method returns only after the
    // wait, the work may hold references to the caller's locals.
    hilo->wait();
    delete hilo;
}

bool TCopiarSistema::EjecutarCopia()
{
    // The nested event loop can lead back here while a copy is under way; the second call is
    // turned away.
    if (copiando_) return false;
    copiando_ = true;
    declinada_ = false;
    // True when started from the dialog's button, false when copying without asking; terminar
    // restores whichever it was.
    const bool botonesHabilitados = HacerCopia->isEnabled();
    HacerCopia->setEnabled(false);
    Cancelar->setEnabled(false);
    CajaCopiarEn->setEnabled(false);
    mostrarCopiando(true);
    // Every way out after this point runs it once, before any closing message, so the dialog is
    // back in its resting look by then. It clears enCurso_ while copia still exists, leaving no
    // pointer to a destroyed local.
    auto terminar = [&] {
        enCurso_ = nullptr;
        mostrarCopiando(false);
        CajaCopiarEn->setEnabled(true);
        HacerCopia->setEnabled(botonesHabilitados);
        Cancelar->setText(QStringLiteral("&No hacer copia"));
        Cancelar->setEnabled(botonesHabilitados);
        copiando_ = false;
    };

    TCopiaDeSeguridad copia(carpetaDelSistema_, ejecutable_, CajaCopiarEn->Carpeta());
    // A practice lost or emptied, taken for a new one, never silently
    // replaces the backup of the real one. Counted off the window's thread:
    // a server's dump is read through to count its rows.
    TFilasDeLaCopia filas;
    enOtroHilo([&] {
        // Nothing may leave the thread; rows that cannot be counted ask nothing.
        try {
            filas = copia.ContarFilas();
        } catch (const std::exception&) {
        }
    });
    // The question is asked back on the window's thread, once the count has ended. Its texts go in
    // through a single arg call, so a percent sign in the folder's path is not taken for a
    // placeholder.
    if (filas.MuchasMenos() &&
        !TOperador::Actual().Pregunta(
            QStringLiteral("La práctica tiene %1 filas, y la copia de seguridad que hay en %2 "
                           "tiene %3 filas: la práctica parece vacía o incompleta.\n\n"
                           "¿Reemplazar esa copia de seguridad con la práctica como está "
                           "ahora? (La copia de seguridad de un día anterior queda en la "
                           "carpeta \"%4\".)")
                .arg(QLocale().toString(filas.practica),
                     QDir::toNativeSeparators(CajaCopiarEn->Carpeta()),
                     QLocale().toString(filas.copia), QString::fromLatin1(CopiaAnterior::Carpeta)),
            false)) {
        terminar();
        // Tells a refusal from a failure, as both return false: ProponerCopiaDeSeguridad lets the
        // program end only after the refusal.
        declinada_ = true;
        return false;
    }

    // The copy runs on its own thread; what it has done is picked up here a
    // few times a second, so the window is never behind nor flooded.
    QMutex mutex;
    // Holds just the newest report: if 30 arrive between two ticks, the window shows the last one
    // and skips the other 29.
    TAvanceDeCopia ultimo;
    bool hayAvance = false;
    auto ejecutar = [&] {
        // Nothing may leave the thread: it would end the program.
        try {
            // Written on the worker without the mutex; this method reads it only after enOtroHilo
            // has waited for the thread. The callback also runs on the worker, so it touches no
            // widget.
            resultado_ = copia.Ejecutar([&](const TAvanceDeCopia& a) {
                const QMutexLocker cierre(&mutex);
                ultimo = a;
                hayAvance = true;
            });
        } catch (const ErrorDePrelvo& e) {
            // Emptied first, so that nothing from an earlier copy is reported beside this error.
            resultado_ = {};
            resultado_.error = e.mensaje();
        } catch (const std::exception& e) {
            resultado_ = {};
            resultado_.error = QStringLiteral("La copia de seguridad se interrumpió: %1")
                                   .arg(QString::fromLocal8Bit(e.what()));
        }
    };
    auto recoger = [&] {
        TAvanceDeCopia a;
        {
            // Locked only while taking the value; painting and the listeners of Avance then do not
            // hold up the copy.
            const QMutexLocker cierre(&mutex);
            if (!hayAvance) return;
            a = ultimo;
            hayAvance = false;
        }
        mostrarAvance(a);
    };
    // Ticks are delivered by the loop inside enOtroHilo. The timer is a local, so its connection
    // ends with the method, as do the variables recoger refers to.
    QTimer reloj;
    reloj.setInterval(50);
    connect(&reloj, &QTimer::timeout, this, recoger);
    reloj.start();
    // Set before the button is enabled, so a click on it finds the copy to stop.
    enCurso_ = &copia;
    Cancelar->setText(QStringLiteral("&Detener copia"));
    Cancelar->setEnabled(true);
    enOtroHilo(ejecutar);
    reloj.stop();
    // Reports made after the last tick are still waiting; this passes the final one to Avance
    // before the bar is hidden.
    recoger();
    terminar();

    // An error gives false, with any files left out added to its text. Files left out without an
    // error only bring a notice, and the copy counts as made.
    const QString noCopiados = resultado_.TextoDeNoCopiados();
    if (!resultado_.error.isEmpty()) {
        TOperador::Actual().Error(
            noCopiados.isEmpty()
                ? resultado_.error
                : resultado_.error + QStringLiteral("\n\nTampoco se copiaron:\n") + noCopiados);
        return false;
    }
    if (!noCopiados.isEmpty())
        TOperador::Actual().Aviso(
            QStringLiteral("La copia de seguridad se hizo, pero no se copiaron estos archivos:\n") +
            noCopiados);
    return true;
}
