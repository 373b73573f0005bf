/*
 * Shows the figures of one day's cash closing and stores them on request. A change of date runs
 * CalcularCierre, which reads the figures and hands them to mostrar; mostrar keeps them in
 * mostrado_ and decides which buttons are enabled. ConfirmarCierreClick sends that same mostrado_
 * to be stored, so what is stored is what the operator saw. For a closed date, tCierreDeCaja is
 * also placed on its row, because the print callback takes no date. Changes from other
 * workstations go through seguirCambios, which reports no errors.
 */
#include "CerrarCaja.h"

#include "Accesibilidad.h"
#include "ErrorDeBaseDeDatos.h"
#include "FechaDeCalendario.h"
#include "Formatos.h"
#include "Modulo.h"
#include "Operador.h"
#include "Protegido.h"

#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

const QString MensajeErrorAlCerrar = QStringLiteral("Se ha producido un error al cerrar la Caja");

// The symbol, separators and decimals are those of the application's default locale.
QString moneda(qint64 centavos)
{
    return QLocale().toCurrencyString(CajaDiaria::DeCentavos(centavos));
}

} // namespace

TCerrarCaja::TCerrarCaja(TModulo& modulo, QWidget* padre)
    : TDialogo(padre), modulo_(modulo), hoy_([] { return QDate::currentDate(); })
{
    setObjectName(QStringLiteral("CerrarCaja"));
    setWindowTitle(QStringLiteral("Cierre de Caja Diaria"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    FechaDeCierre = CrearFechaDeCalendario(this, QStringLiteral("FechaDeCierre"),
                                           QStringLiteral("Seleccione fecha de cierre"));

    auto caja = [this](const char* nombre) {
        auto* c = new QLineEdit(this);
        c->setObjectName(QString::fromLatin1(nombre));
        Accesibilidad::Cifra(c);
        c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return c;
    };
    SaldoInicial = caja("SaldoInicial");
    TotalEntradas = caja("TotalEntradas");
    TotalSalidas = caja("TotalSalidas");
    SaldoFinal = caja("SaldoFinal");

    ConfirmarCierre = new QPushButton(QStringLiteral("Cerrar caja"), this);
    ConfirmarCierre->setObjectName(QStringLiteral("ConfirmarCierre"));
    // Nothing has been worked out yet; mostrar enables it once there are figures of an open date.
    ConfirmarCierre->setEnabled(false);
    ImprimirCaja = new QPushButton(QStringLiteral("Imprimir caja"), this);
    ImprimirCaja->setObjectName(QStringLiteral("ImprimirCaja"));
    Cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    Cerrar->setObjectName(QStringLiteral("Cerrar"));
    // With no auto default button the dialog has no default at all, so Enter in the date box
    // cannot start a closing.
    for (QPushButton* b : {ConfirmarCierre, ImprimirCaja, Cerrar})
        b->setAutoDefault(false);

    auto* rejilla = new QGridLayout;
    int fila = 0;
    auto renglon = [&](const QString& texto, QWidget* control) {
        auto* l = new QLabel(texto, this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setBuddy(control);
        rejilla->addWidget(l, fila, 0);
        rejilla->addWidget(control, fila, 1);
        ++fila;
    };
    auto raya = [&] {
        auto* r = new QFrame(this);
        r->setFrameShape(QFrame::HLine);
        r->setFrameShadow(QFrame::Sunken);
        rejilla->addWidget(r, fila++, 0, 1, 2);
    };
    renglon(QStringLiteral("Fecha de cierre:"), FechaDeCierre);
    raya();
    renglon(QStringLiteral("Saldo Inicial:"), SaldoInicial);
    raya();
    renglon(QStringLiteral("Total Entradas:"), TotalEntradas);
    renglon(QStringLiteral("Total Salidas:"), TotalSalidas);
    raya();
    renglon(QStringLiteral("Saldo Final:"), SaldoFinal);

    auto* botones = new QHBoxLayout;
    botones->addWidget(ConfirmarCierre);
    botones->addWidget(ImprimirCaja);
    botones->addStretch();
    botones->addWidget(Cerrar);

    auto* columna = new QVBoxLayout(this);
    columna->addLayout(rejilla);
    columna->addStretch();
    columna->addLayout(botones);
    setFixedSize(360, 290);

    connect(FechaDeCierre, &QDateEdit::dateChanged, this, [this] { CalcularCierre(); });
    connect(&modulo_, &TModulo::OtrosPuestosCambiaron, this, &TCerrarCaja::seguirCambios);
    connect(ConfirmarCierre, &QPushButton::clicked, this, &TCerrarCaja::ConfirmarCierreClick);
    connect(ImprimirCaja, &QPushButton::clicked, this, &TCerrarCaja::ImprimirCajaClick);
    connect(Cerrar, &QPushButton::clicked, this, &QDialog::reject);
}

// A spontaneous show comes from the window system, as when the window is restored after being
// minimized. Skipping it keeps the date the operator had chosen.
void TCerrarCaja::showEvent(QShowEvent* evento)
{
    TDialogo::showEvent(evento);
    if (!evento->spontaneous()) FormShow();
}

// setDate emits dateChanged only when the date really changes. With today already in the box it
// would recalculate nothing, so that case calls CalcularCierre directly; the other reaches it
// through the signal.
void TCerrarCaja::FormShow()
{
    const QDate hoy = hoy_();
    if (FechaDeCierre->date() == hoy)
        CalcularCierre();
    else
        FechaDeCierre->setDate(hoy);
}

// Storing the closing in mostrado_ together with painting it keeps the two equal, which
// ConfirmarCierreClick relies on. The buttons exclude each other: an open date can be closed, a
// closed one printed.
void TCerrarCaja::mostrar(const CajaDiaria::TCierre& cierre)
{
    mostrado_ = cierre;
    SaldoInicial->setText(moneda(cierre.saldoInicial));
    TotalEntradas->setText(moneda(cierre.entradas));
    TotalSalidas->setText(moneda(cierre.salidas));
    SaldoFinal->setText(moneda(cierre.saldoFinal));
    ConfirmarCierre->setEnabled(!cierre.cerrada);
    ImprimirCaja->setEnabled(cierre.cerrada);
}

// The table is refreshed before the search so that a closing stored a moment ago, here or at
// another workstation, can be found.
void TCerrarCaja::situarCierre(const QDate& fecha)
{
    TTabla& cierres = *modulo_.tCierreDeCaja;
    if (!cierres.Activo()) cierres.Abrir();
    cierres.Refrescar();
    cierres.BuscarClave({fecha});
}

void TCerrarCaja::CalcularCierre()
{
    const QDate fecha = FechaDeCierre->date();
    // The boxes are emptied of the former date's figures first. If the calculation then fails,
    // those figures do not remain beside the new date.
    CajaDiaria::TCierre vacio;
    vacio.fecha = fecha;
    mostrar(vacio);
    // Must follow mostrar, which enables the button for a closing not marked as closed. It stays
    // off until real figures arrive, so the placeholder cannot be stored.
    ConfirmarCierre->setEnabled(false);
    Protegido([&] {
        const CajaDiaria::TCierre cierre = CajaDiaria::CalcularCierre(modulo_.Base(), fecha);
        mostrar(cierre);
        if (cierre.cerrada) situarCierre(fecha);
    });
}

// A hidden dialog ignores the change, as FormShow recalculates on the next show. Unlike
// CalcularCierre, this does not blank the boxes first: the new figures are worked out in a local,
// and a failure there leaves the old ones on screen.
void TCerrarCaja::seguirCambios(const QString& tabla)
{
    if (!isVisible() || !(TModulo::CambioEn(tabla, *modulo_.tCaja) ||
                          TModulo::CambioEn(tabla, *modulo_.tCierreDeCaja)))
        return;
    // Not the user's to answer now: the figures stay, the next change reads again.
    try {
        const CajaDiaria::TCierre cierre =
            CajaDiaria::CalcularCierre(modulo_.Base(), FechaDeCierre->date());
        mostrar(cierre);
        if (cierre.cerrada) situarCierre(cierre.fecha);
    } catch (const ErrorDePrelvo&) {
    }
}

void TCerrarCaja::ConfirmarCierreClick()
{
    // Copied because mostrar replaces mostrado_ below. It is the date the figures belong to.
    const QDate fecha = mostrado_.fecha;
    CajaDiaria::TCierre actual;
    try {
        const CajaDiaria::TCierre grabado =
            CajaDiaria::GrabarCierre(modulo_.Base(), mostrado_, &actual, hoy_());
        mostrar(grabado);
        // The closing is already stored at this point. A failure to reach its row is swallowed so
        // that it is not announced as a failed closing.
        try {
            situarCierre(fecha);
        } catch (const ErrorDeBaseDeDatos&) {
        }
        TOperador::Actual().Aviso(QStringLiteral("La Caja del día: ") +
                                  Formatos::TextoDeFecha(fecha) +
                                  QStringLiteral(" ha sido cerrada"));
    } catch (const CajaDiaria::ErrorDeCaja& e) {
        if (e.tipo() == CajaDiaria::ErrorDeCaja::Tipo::CierreDesactualizado) {
            // The figures of now, for the operator to check and close again.
            mostrar(actual);
            TOperador::Actual().Aviso(e.mensaje());
        } else if (e.tipo() == CajaDiaria::ErrorDeCaja::Tipo::CierreFuturo) {
            TOperador::Actual().Aviso(e.mensaje());
        } else {
            TOperador::Actual().Aviso(MensajeErrorAlCerrar);
            // Reads the date again, since the figures on screen may no longer match what is
            // stored.
            CalcularCierre();
        }
    } catch (const ErrorDePrelvo&) {
        // No recalculation here: the figures on screen are left as they are.
        TOperador::Actual().Aviso(MensajeErrorAlCerrar);
    }
}

// Does nothing until a callback has been set. The callback depends on the row situarCierre chose,
// and mostrar enables the button only for a closed date.
void TCerrarCaja::ImprimirCajaClick()
{
    if (imprimir_) imprimir_();
}
