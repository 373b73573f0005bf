/*
 * Simulates a user typing names into a search box, one key per measured step. TeclasDeBusqueda
 * lists the text expected after each key, and LadoQueTeclea packs the window's showing, clearing,
 * typing and hiding into callbacks. The steps must run in index order, since each key adds to the
 * text the previous one left.
 */
#include "Pantallas.h"

#include "Contexto.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <stdexcept>

namespace {

// The search boxes of the picker and of the records screen take no more.
constexpr int LargoDeLaBusqueda = 25;

} // namespace

const std::vector<TTecla>& TeclasDeBusqueda()
{
    static const std::vector<TTecla> lista = [] {
        std::vector<TTecla> r;
        for (const auto& [apellido, nombre] : Contexto().nombresBuscados) {
            const QString completo =
                (apellido + QStringLiteral(", ") + nombre).left(LargoDeLaBusqueda);
            // "Ruiz, Ana" gives nine entries, from "R" to the full text. The limit is checked
            // between names, so the last name is whole and the list ends at 1024 entries at most.
            for (qsizetype i = 1; i <= completo.size(); ++i)
                r.push_back({completo.left(i), i == 1});
            if (r.size() >= 1000) break;
        }
        return r;
    }();
    return lista;
}

void Teclear(QLineEdit& caja, const TTecla& tecla)
{
    // Only the last character is sent; the comparison below then covers the whole text, so a key
    // lost earlier shows up too.
    const QString letra = tecla.texto.right(1);
    QKeyEvent presion(QEvent::KeyPress, 0, Qt::NoModifier, letra);
    QApplication::sendEvent(&caja, &presion);
    QKeyEvent suelta(QEvent::KeyRelease, 0, Qt::NoModifier, letra);
    QApplication::sendEvent(&caja, &suelta);
    QApplication::processEvents();
    if (caja.text() != tecla.texto)
        throw std::runtime_error("la caja de búsqueda no tomó la tecla");
}

void MostrarParaTeclear(QWidget& ventana)
{
    ventana.show();
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < 300)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

TLadoIntercalado LadoQueTeclea(std::function<QWidget&()> ventana, std::function<QLineEdit&()> caja,
                               std::function<void()> alMostrar, std::function<void()> alTerminar)
{
    TLadoIntercalado lado;
    // The callables are copied into the lambdas, which outlive this call, and the window is asked
    // for only when preparar runs.
    lado.preparar = [ventana, alMostrar] {
        MostrarParaTeclear(ventana());
        if (alMostrar) alMostrar();
    };
    lado.antes = [caja](int i) {
        if (!TeclasDeBusqueda()[size_t(i)].primera) return;
        caja().clear();
        QApplication::processEvents();
    };
    lado.medir = [caja](int i) {
        Teclear(caja(), TeclasDeBusqueda()[size_t(i)]);
        return -1.0;
    };
    lado.terminar = [ventana, alTerminar] {
        ventana().hide();
        QApplication::processEvents();
        if (alTerminar) alTerminar();
    };
    return lado;
}
