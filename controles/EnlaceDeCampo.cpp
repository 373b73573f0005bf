/*
 * Couples one widget to one field in both directions, choosing signals and accessors by the
 * widget's class. Mostrar carries the field into the widget when the source reports a change of
 * data or state; alEditar carries the widget into the field, starting an edit when none is open.
 * Both hold mostrando_ while they work, so a change made by one does not set off the other. A
 * refused edit ends in a message and in Mostrar, which puts the stored value back.
 */
#include "EnlaceDeCampo.h"

#include "CajaDeOpciones.h"
#include "DataSet.h"
#include "DataSource.h"
#include "ErrorDeBaseDeDatos.h"
#include "Operador.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

// Without a `padre` the link belongs to the widget and dies with it. With another parent the
// widget may go first, which the QPointer then shows as null; `fuente_` is a plain pointer and
// must outlive the link.
TEnlaceDeCampo::TEnlaceDeCampo(QWidget* control, TDataSource* fuente, const QString& campo,
                               QObject* padre)
    : QObject(padre ? padre : control), control_(control), fuente_(fuente), campo_(campo)
{
    const TCampo& c = fuente_->DataSet()->Campo(campo_);
    if (auto* e = qobject_cast<QLineEdit*>(control)) {
        if (c.Tipo() == TipoCampo::Texto && c.Tamano() > 0) e->setMaxLength(c.Tamano());
        connect(e, &QLineEdit::textEdited, this, &TEnlaceDeCampo::alEditar);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(control)) {
        connect(m, &QPlainTextEdit::textChanged, this, &TEnlaceDeCampo::alEditar);
    } else if (auto* cb = qobject_cast<QComboBox*>(control)) {
        // A pick list only proposes: the field takes the text as typed, or
        // the item chosen. Items loaded into the box change nothing.
        SoloProponer(cb);
        if (c.Tipo() == TipoCampo::Texto && c.Tamano() > 0)
            cb->lineEdit()->setMaxLength(c.Tamano());
        connect(cb->lineEdit(), &QLineEdit::textEdited, this, &TEnlaceDeCampo::alEditar);
        connect(cb, &QComboBox::activated, this, &TEnlaceDeCampo::alEditar);
    } else if (auto* f = qobject_cast<QDateEdit*>(control)) {
        connect(f, &QDateEdit::dateChanged, this, &TEnlaceDeCampo::alEditar);
    }
    // A null field means that the whole row may have changed; a change of another field is
    // ignored.
    connect(fuente_, &TDataSource::DatosCambiados, this, [this](TCampo* cambiado) {
        if (!cambiado || cambiado->Nombre().compare(campo_, Qt::CaseInsensitive) == 0) Mostrar();
    });
    connect(fuente_, &TDataSource::EstadoCambiado, this, &TEnlaceDeCampo::Mostrar);
    Mostrar();
}

QString TEnlaceDeCampo::textoDelControl() const
{
    if (auto* e = qobject_cast<QLineEdit*>(control_)) return e->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(control_)) return m->toPlainText();
    if (auto* cb = qobject_cast<QComboBox*>(control_)) return cb->currentText();
    return {};
}

void TEnlaceDeCampo::ponerTexto(const QString& texto)
{
    if (auto* e = qobject_cast<QLineEdit*>(control_)) {
        // Setting equal text would still throw the cursor to the end and drop the undo history.
        if (e->text() != texto) e->setText(texto);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(control_)) {
        if (m->toPlainText() != texto) m->setPlainText(texto);
    } else if (auto* cb = qobject_cast<QComboBox*>(control_)) {
        if (cb->currentText() != texto) cb->setEditText(texto);
    } else if (auto* l = qobject_cast<QLabel*>(control_)) {
        l->setText(texto);
    }
}

void TEnlaceDeCampo::Mostrar()
{
    if (!control_ || mostrando_) return;
    mostrando_ = true;
    const QSignalBlocker bloqueo(control_);
    TDataSet* ds = fuente_->DataSet();
    const bool hay = ds->Activo() && (ds->TieneFila() || ds->EnEdicion());
    if (auto* f = qobject_cast<QDateEdit*>(control_)) {
        const QDate d = hay ? ds->Campo(campo_).ComoFecha() : QDate();
        // A date box cannot be empty, so an absent date shows as the box's minimum.
        f->setDate(d.isValid() ? d : f->minimumDate());
    } else {
        ponerTexto(hay ? ds->Campo(campo_).ComoTexto() : QString());
    }
    mostrando_ = false;
}

void TEnlaceDeCampo::alEditar()
{
    if (!control_ || mostrando_) return;
    TDataSet* ds = fuente_->DataSet();
    // While the field is assigned Mostrar returns at once, so the notice of the change does not
    // rewrite the box under the user's cursor.
    mostrando_ = true;
    try {
        if (!ds->EnEdicion()) ds->Editar();
        TCampo& c = ds->Campo(campo_);
        if (auto* f = qobject_cast<QDateEdit*>(control_))
            c.AsignarFecha(f->date());
        else
            c.AsignarTexto(textoDelControl());
    } catch (const ErrorDeBaseDeDatos& e) {
        // Lowered first, or the Mostrar below would return without restoring the stored value.
        mostrando_ = false;
        if (e.tipo() == ErrorDeBaseDeDatos::Tipo::RegistroInexistente &&
            !mensajeDeEliminado_.isEmpty()) {
            TOperador::Actual().Aviso(mensajeDeEliminado_);
            try {
                if (!ds->EnEdicion()) ds->Refrescar();
            } catch (const ErrorDeBaseDeDatos& otro) {
                TOperador::Actual().Error(otro.mensaje());
            }
        } else if (mensajeDeBloqueo_.isEmpty()) {
            TOperador::Actual().Error(e.mensaje());
        } else {
            TOperador::Actual().Aviso(mensajeDeBloqueo_);
        }
        Mostrar();
        return;
    }
    mostrando_ = false;
}
