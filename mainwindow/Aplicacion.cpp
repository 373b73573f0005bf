#include "Aplicacion.h"

#include "CajaDeMensajes.h"
#include "Configuracion.h"
#include "ErrorDePrelvo.h"
#include "FormaPrincipal.h"
#include "Iconos.h"
#include "Letras.h"
#include "ListaDeOpciones.h"
#include "Practica.h"
#include "PrimerInicio.h"
#include "Programa.h"
#include "Traducciones.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>

#include <functional>

TAplicacion::TAplicacion(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Prelvo"));
    setWindowIcon(Iconos::DelPrograma());
    setFont(Letras::DeVentana());
    // The interface is Spanish; a machine set to another language still gets
    // Spanish dates and numbers.
    if (QLocale::system().language() != QLocale::Spanish)
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    if (!InstalarTraducciones())
        qWarning("No se encontraron las traducciones de Qt al castellano (qtbase_es.qm)");
}

bool TAplicacion::notify(QObject* receptor, QEvent* evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (const ErrorDePrelvo& e) {
        TOperador::Actual().Error(e.mensaje());
    } catch (const std::exception& e) {
        TOperador::Actual().Error(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

namespace {

// For the developers' screenshots and the start check of CI: the first window
// shown (the first-start dialog on a new practice, the main window
// otherwise) is saved as a picture 2 seconds after it shows, and the program
// ends without asking anything. The exit code tells whether the picture was
// saved.
void ProgramarCaptura(QWidget& ventana, const QString& archivo, std::function<void(bool)> terminar)
{
    QTimer::singleShot(2000, &ventana, [&ventana, archivo, terminar = std::move(terminar)] {
        const bool guardada = ventana.grab().save(archivo);
        ventana.hide();
        terminar(guardada);
    });
}

constexpr int CapturaFallida = 3;

} // namespace

int EjecutarPrelvo(TAplicacion& aplicacion)
{
    const QString captura = qEnvironmentVariable("PRELVO_CAPTURA");
    static TCajaDeMensajes cajas;
    TOperador::Instalar(&cajas);
    const QString carpeta = QDir(QCoreApplication::applicationDirPath()).absolutePath() + u'/';

    Practica::QuitarRestos(carpeta, CarpetaWindows());
    std::unique_ptr<TBaseDeDatos> base;
    try {
        base = Practica::AbrirBase(carpeta);
        if (Practica::PracticaVacia(*base)) {
            TPrimerInicio dialogo;
            bool guardada = false;
            if (!captura.isEmpty())
                ProgramarCaptura(dialogo, captura, [&dialogo, &guardada](bool ok) {
                    guardada = ok;
                    dialogo.reject();
                });
            const QString importador = carpeta + QStringLiteral("PrelvoImportar");
            if (QFileInfo(importador).isExecutable()) dialogo.PermitirImportar(importador, carpeta);
            if (dialogo.exec() != QDialog::Accepted)
                return captura.isEmpty() || guardada ? 0 : CapturaFallida;
            if (!dialogo.Importada())
                Practica::CrearPracticaVacia(*base, dialogo.Profesional(), dialogo.Matricula());
        }
    } catch (const ErrorDePrelvo& e) {
        TOperador::Actual().Error(e.mensaje());
        return 1;
    }
    for (const QString& error : CrearListasFaltantes(carpeta))
        TOperador::Actual().Error(error);

    TPrograma programa(std::move(base), carpeta, CarpetaWindows());
    TFormaPrincipal& forma = *programa.FormaPrincipal;
    forma.show();

    if (!captura.isEmpty())
        ProgramarCaptura(forma, captura, [&aplicacion](bool guardada) {
            aplicacion.exit(guardada ? 0 : CapturaFallida);
        });
    return aplicacion.exec();
}
