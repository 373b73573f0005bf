#include "FechaDeCalendario.h"

#include "CajaDeFecha.h"
#include "Formatos.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QKeyEvent>

namespace {

class TSoloCalendario : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::KeyPress) {
            auto* tecla = static_cast<QKeyEvent*>(evento);
            // Only the keys that open the calendar or leave the box.
            const bool calendario =
                (tecla->key() == Qt::Key_Down && tecla->modifiers() == Qt::AltModifier) ||
                tecla->key() == Qt::Key_F4;
            const bool salir = tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab ||
                               tecla->key() == Qt::Key_Escape || tecla->key() == Qt::Key_Return ||
                               tecla->key() == Qt::Key_Enter;
            if (!calendario && !salir) return true;
        }
        if (evento->type() == QEvent::Wheel) return true;
        return QObject::eventFilter(objeto, evento);
    }
};

} // namespace

QDateEdit* CrearFechaDeCalendario(QWidget* padre, const QString& nombre,
                                  const QString& tituloDelCalendario)
{
    auto* fecha = new TCajaDeFecha(padre);
    fecha->setObjectName(nombre);
    fecha->setCalendarPopup(true);
    fecha->setDisplayFormat(Formatos::FormatoFechaCorta());
    fecha->calendarWidget()->setWindowTitle(tituloDelCalendario);
    fecha->calendarWidget()->setAccessibleName(tituloDelCalendario);
    fecha->installEventFilter(new TSoloCalendario(fecha));
    fecha->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return fecha;
}
