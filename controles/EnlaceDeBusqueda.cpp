/*
 * Ties a drop-down box to an integer key field of a data set, listing the names from a second data
 * set. Each item carries its key as item data, and the first, blank item carries the key that
 * means none. Changes in the source's data or state reach the box through Mostrar, a change in the
 * list rebuilds the items, and a choice by the user is written to the field by alElegir.
 */
#include "EnlaceDeBusqueda.h"

#include "DataSet.h"
#include "DataSource.h"
#include "ErrorDeBaseDeDatos.h"
#include "Operador.h"
#include "Protegido.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <algorithm>

namespace {
// A directory of health insurers or the like; more names than this are not listed.
constexpr int MaximoDeNombres = 5000;
} // namespace

TEnlaceDeBusqueda::TEnlaceDeBusqueda(QComboBox* caja, TDataSource* fuente, const QString& campo,
                                     TDataSet* lista, const QString& campoClave,
                                     const QString& campoTexto, int nada, QObject* padre)
    : QObject(padre ? padre : caja), caja_(caja), fuente_(fuente), campo_(campo), lista_(lista),
      campoClave_(campoClave), campoTexto_(campoTexto), nada_(nada)
{
    caja_->setEditable(false);
    // QComboBox emits `activated` only for a choice by the user, so setting the index from Mostrar
    // does not write back to the field.
    connect(caja_, &QComboBox::activated, this, &TEnlaceDeBusqueda::alElegir);
    // A null field stands for a change not tied to one field, so the box is refreshed then too.
    connect(fuente_, &TDataSource::DatosCambiados, this, [this](TCampo* cambiado) {
        if (!cambiado || cambiado->Nombre().compare(campo_, Qt::CaseInsensitive) == 0) Mostrar();
    });
    connect(fuente_, &TDataSource::EstadoCambiado, this, &TEnlaceDeBusqueda::Mostrar);
    connect(lista_, &TDataSet::ConjuntoCambiado, this, &TEnlaceDeBusqueda::CargarLista);
    CargarLista();
}

void TEnlaceDeBusqueda::CargarLista()
{
    if (!caja_) return;
    {
        const QSignalBlocker bloqueo(caja_);
        caja_->clear();
        // Must stay the first item: Mostrar falls back on index 0 for none.
        caja_->addItem(QString(), nada_);
        if (lista_->Activo()) {
            Protegido([this] {
                const int clave = lista_->Campo(campoClave_).Indice();
                const TCampo& texto = lista_->Campo(campoTexto_);
                for (const Fila& f :
                     lista_->LeerFilas(nullptr, TSentido::Adelante, MaximoDeNombres)) {
                    // A row without a name would look like none.
                    const QString nombre = texto.TextoDe(f.valores.value(texto.Indice()));
                    if (!nombre.trimmed().isEmpty())
                        caja_->addItem(nombre, f.valores.value(clave).toInt());
                }
            });
        }
    }
    // Refilling lost the selection, so it is set again from the field, even if the list is closed
    // or its reading failed.
    Mostrar();
}

void TEnlaceDeBusqueda::Mostrar()
{
    if (!caja_ || mostrando_) return;
    const QSignalBlocker bloqueo(caja_);
    TDataSet* ds = fuente_->DataSet();
    const bool hay = ds->Activo() && (ds->TieneFila() || ds->EnEdicion());
    // With items for none, 4 and 9, a value of 9 selects index 2; a value of 7 is not found, and
    // the -1 becomes 0.
    const int valor = hay ? ds->Campo(campo_).ComoEntero() : nada_;
    // A key that names no listed row shows as none, as a lookup field does.
    caja_->setCurrentIndex(std::max(caja_->findData(valor), 0));
}

void TEnlaceDeBusqueda::alElegir(int indice)
{
    if (!caja_ || indice < 0) return;
    TDataSet* ds = fuente_->DataSet();
    // Holds back Mostrar while the edit begins and the field is assigned; a refresh in between
    // would put the box back on the old value.
    mostrando_ = true;
    try {
        if (!ds->EnEdicion()) ds->Editar();
        ds->Campo(campo_).AsignarEntero(caja_->itemData(indice).toInt());
    } catch (const ErrorDeBaseDeDatos& e) {
        // Cleared before Mostrar is called, which would otherwise return at once and leave the
        // refused choice showing.
        mostrando_ = false;
        if (mensajeDeBloqueo_.isEmpty())
            TOperador::Actual().Error(e.mensaje());
        else
            TOperador::Actual().Aviso(mensajeDeBloqueo_);
        Mostrar();
        return;
    }
    mostrando_ = false;
}
