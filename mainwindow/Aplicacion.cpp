#include "Aplicacion.h"

#include "CajaDeMensajes.h"
#include "Configuracion.h"
#include "ErrorDeArchivo.h"
#include "ErrorDeBaseDeDatos.h"
#include "FormaPrincipal.h"
#include "Iconos.h"
#include "Letras.h"
#include "ListaDeOpciones.h"
#include "Practica.h"
#include "PrimerInicio.h"
#include "Programa.h"

#include <QDir>
#include <QLocale>
#include <QTimer>

TAplicacion::TAplicacion(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Prelvo"));
    setWindowIcon(Iconos::DelPrograma());
    setFont(Letras::DeVentana());
    // The interface is Spanish; a machine set to another language still gets
    // Spanish dates and numbers.
    if (QLocale::system().language() != QLocale::Spanish)
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
}

bool TAplicacion::notify(QObject* receptor, QEvent* evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (const ErrorDeBaseDeDatos& e) {
        TOperador::Actual().Error(e.mensaje());
    } catch (const std::exception& e) {
        TOperador::Actual().Error(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

int EjecutarPrelvo(TAplicacion& aplicacion)
{
    static TCajaDeMensajes cajas;
    TOperador::Instalar(&cajas);
    const QString carpeta = QDir(QCoreApplication::applicationDirPath()).absolutePath() + u'/';

    std::unique_ptr<TBaseDeDatos> base;
    try {
        base = Practica::AbrirBase(carpeta);
        if (base->PracticaVacia()) {
            TPrimerInicio dialogo;
            if (dialogo.exec() != QDialog::Accepted) return 0;
            base->CrearPracticaVacia(dialogo.Profesional(), dialogo.Matricula());
        }
    } catch (const ErrorDeBaseDeDatos& e) {
        TOperador::Actual().Error(e.mensaje());
        return 1;
    }
    for (const QString& error : CrearListasFaltantes(carpeta))
        TOperador::Actual().Error(error);

    TPrograma programa(std::move(base), carpeta, CarpetaWindows());
    TFormaPrincipal& forma = *programa.FormaPrincipal;
    forma.show();

    // For the developers' screenshots: the window as shown, saved, then the
    // program ends without the closing question.
    const QString captura = qEnvironmentVariable("PRELVO_CAPTURA");
    if (!captura.isEmpty()) {
        QTimer::singleShot(2000, &forma, [&forma, &aplicacion, captura] {
            forma.grab().save(captura);
            forma.hide();
            aplicacion.quit();
        });
    }
    return aplicacion.exec();
}
