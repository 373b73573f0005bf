// The pictures panel: a row down its list while 40-megapixel pictures are
// being read, beside the same step over rows whose files are not there.
// Showing a picture is asked of the reader and never waited for, so both
// steps should cost the same.
#include "BaseSqlite.h"
#include "Campos.h"
#include "CargarImagenes.h"
#include "ImagenesDePacientes.h"
#include "Intercalado.h"
#include "LectorDeImagenes.h"
#include "Modulo.h"
#include "Operador.h"
#include "PanelImagenesPacientes.h"
#include "Pantallas.h"
#include "Practica.h"
#include "Pruebas.h"
#include "Tabla.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QTableView>
#include <QTemporaryDir>
#include <memory>

namespace {

// Times one press of the Down key in the panel's picture list, on a throwaway practice built in a
// temporary folder. One shared fixture holds two patients with twenty pictures each, one with
// files that exist and one with paths that lead nowhere. Before a step, irA selects the side's
// patient and makes sure a row is left below; bajar then sends the key and lets the window handle
// it. Both sides use the same window and tables, so neither can rely on where the other left them.
constexpr int FilasPorPaciente = 20;
// 7300 x 5500 is 40,150,000 pixels; at four bytes each in RGB32, about 160 MB per picture once
// decoded.
const QSize CuarentaMegapixeles(7300, 5500);

struct TPanelDeImagenes
{
    TOperadorAutomatico operador;
    // Deleted with its contents when the members go, after the destructor's body has already
    // released the module and its database.
    QTemporaryDir carpeta;
    std::unique_ptr<TModulo> modulo;
    std::unique_ptr<TCargarImagenes> dialogo;
    std::unique_ptr<TPanelImagenesPacientes> panel;
    int conImagenes = 0, sinImagenes = 0;
    double lecturaMs = 0;

    TPanelDeImagenes()
    {
        TOperador::Instalar(&operador);
        // Keeps its trailing slash because the subfolders and files below are appended to it
        // directly.
        const QString programa = carpeta.filePath(QStringLiteral("Programa")) + u'/';
        for (const char* sub : {"Datos", "Windows", "Imagenes", "Videos"})
            QDir().mkpath(programa + QLatin1String(sub));
        auto base =
            std::make_unique<TBaseSqlite>(programa + QStringLiteral("Datos/Prelvo.db"), programa);
        Practica::CrearPracticaVacia(*base, QStringLiteral("Dra. Banco"), QStringLiteral("MP 1"));
        modulo = std::make_unique<TModulo>(std::move(base), programa,
                                           programa + QStringLiteral("Windows"));
        QStringList grandes;
        for (const QColor color : {QColor(Qt::red), QColor(Qt::blue)}) {
            QImage imagen(CuarentaMegapixeles, QImage::Format_RGB32);
            imagen.fill(color);
            const QString ruta = programa + QStringLiteral("Imagenes/%1.png").arg(color.name());
            imagen.save(ruta, "PNG");
            grandes << ruta;
        }
        // A single read on this thread, scaled to fit the given size, kept as a yardstick for the
        // steps; it is not part of any of them.
        QElapsedTimer reloj;
        reloj.start();
        QString motivo;
        LeerImagenEscalada(grandes.first(), QSize(316, 408), &motivo);
        lecturaMs = double(reloj.nsecsElapsed()) / 1e6;

        // Even rows take the first file and odd rows the second, so a step down always asks for a
        // different picture from the one showing.
        conImagenes = agregarPaciente(QStringLiteral("Con"), [&](int i) { return grandes[i % 2]; });
        sinImagenes = agregarPaciente(QStringLiteral("Sin"), [&](int i) {
            return programa + QStringLiteral("Imagenes/no-esta-%1.png").arg(i);
        });
        dialogo = std::make_unique<TCargarImagenes>(programa);
        panel = std::make_unique<TPanelImagenesPacientes>(*modulo, *dialogo, programa);
        panel->show();
        QApplication::processEvents();
    }
    // Users go before what they use: the panel was built on the dialog and the module. The
    // operator is uninstalled last, while the member it points to still exists.
    ~TPanelDeImagenes()
    {
        panel.reset();
        dialogo.reset();
        modulo.reset();
        TOperador::Instalar(nullptr);
    }

    // Leaves the new patient as the current record, whose Control is the number irA later searches
    // for. `archivo` maps a row index to its path.
    template <class Archivo> int agregarPaciente(const QString& apellido, Archivo archivo)
    {
        TTabla& p = *modulo->tPacientes;
        p.Agregar();
        p.Campo(Campos::Pacientes::Apellido).AsignarTexto(apellido);
        p.Grabar();
        for (int i = 0; i < FilasPorPaciente; ++i)
            AgregarImagen(*modulo, {QDate(2030, 1, 1).addDays(i), archivo(i), TTipoDeImagen::Foto,
                                    QString()});
        return p.Campo(Campos::Pacientes::Control).ComoEntero();
    }

    void irA(int control)
    {
        TTabla& p = *modulo->tPacientes;
        if (p.Campo(Campos::Pacientes::Control).ComoEntero() != control)
            for (p.Primero(); !p.FinDeDatos(); p.Siguiente())
                if (p.Campo(Campos::Pacientes::Control).ComoEntero() == control) break;
        TTabla& t = *modulo->tImagenes;
        // At record 20 there is no row below, so the list returns to the first and the next step
        // lands on the second.
        if (t.FinDeDatos() || t.NumeroDeRegistro() >= FilasPorPaciente) t.Primero();
        panel->GrillaImagenes->setFocus();
        // Handles the events queued by the move and the focus change here, so that they don't fall
        // into the step.
        QApplication::processEvents();
    }

    void bajar()
    {
        QKeyEvent abajo(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        // sendEvent returns once the grid has handled the key; the events this queued, such as
        // repaints, run in the next call. Neither waits for the picture to be read.
        QApplication::sendEvent(panel->GrillaImagenes, &abajo);
        QApplication::processEvents();
    }
};

TAlPrimerUso<TPanelDeImagenes> Panel;

TLadoIntercalado lado(bool conImagenes)
{
    TLadoIntercalado l;
    l.antes = [conImagenes](int) {
        // The first call builds the fixture, big pictures included, so that cost lands here and
        // not in the step.
        TPanelDeImagenes& p = Panel();
        p.irA(conImagenes ? p.conImagenes : p.sinImagenes);
    };
    l.medir = [](int) {
        Panel().bajar();
        // Not a duration: the step is not timed here.
        return -1.0;
    };
    if (conImagenes)
        l.contadores = [](benchmark::State& estado) {
            estado.counters["lectura_40MP_ms"] = Panel().lecturaMs;
        };
    return l;
}

} // namespace

void RegistrarPruebasDeImagenes()
{
    RegistrarParIntercalado(
        "PasoEnListaDeImagenes", "SinImagenes", 200, lado(true), lado(false),
        "una fila abajo en la lista de imágenes de un paciente, con el panel a la vista: la "
        "grilla, el comentario y el pedido de la imagen nueva (dos PNG de 40 megapíxeles que se "
        "alternan, leídos fuera del hilo de la ventana). El otro lado baja igual por filas "
        "cuyos archivos no existen, sin nada que leer");
}

void TerminarPruebasDeImagenes()
{
    // Lets reads still under way finish before the panel and the temporary folder are destroyed.
    if (TPanelDeImagenes* p = Panel.SiHecho()) p->panel->Lector().EsperarTerminar();
    Panel.Soltar();
}
