#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QComboBox;
class TDataSet;
class TDataSource;

// A lookup list: a drop-down box bound to a whole-number field that lists
// the names of another dataset's rows and stores the key of the row chosen
// (`Nada`, shown as an empty item first, when none is; rows without a name
// are not listed, as they would look the same). The box follows the
// current row of its data source as the field links do, and choosing an item
// puts the row into edit state first; a row held by another copy is refused
// with the screen's message. The names are read again whenever the listed
// rows change, without moving that dataset's current row.
class TEnlaceDeBusqueda : public QObject
{
    Q_OBJECT

public:
    TEnlaceDeBusqueda(QComboBox* caja, TDataSource* fuente, const QString& campo, TDataSet* lista,
                      const QString& campoClave, const QString& campoTexto, int nada = -1,
                      QObject* padre = nullptr);

    void Mostrar();
    // Reads the listed names again.
    void CargarLista();
    void EstablecerMensajeDeBloqueo(const QString& mensaje) { mensajeDeBloqueo_ = mensaje; }

private:
    void alElegir(int indice);

    QPointer<QComboBox> caja_;
    TDataSource* fuente_;
    QString campo_;
    TDataSet* lista_;
    QString campoClave_, campoTexto_;
    int nada_;
    QString mensajeDeBloqueo_;
    bool mostrando_ = false;
};
