#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class TDataSource;
class QWidget;

// Binds an edit box, memo, combo box (with free text), date box or label to
// a field of a data source: the control shows the field of the current row,
// and what the user types goes into the field at once, putting the row into
// edit state first (a row held by another copy refuses with the dataset's
// error, shown in the standard error box, or with the screen's own message
// when it gave one, and the control shows the stored value again). Text
// boxes take no more characters than the field holds; a label only shows.
class TEnlaceDeCampo : public QObject
{
    Q_OBJECT

public:
    TEnlaceDeCampo(QWidget* control, TDataSource* fuente, const QString& campo,
                   QObject* padre = nullptr);

    // Shows the field's value in the control.
    void Mostrar();

    // What the user is told when the row cannot be put into edit state.
    void EstablecerMensajeDeBloqueo(const QString& mensaje) { mensajeDeBloqueo_ = mensaje; }
    // What the user is told when another copy removed the row meanwhile;
    // with it, the dataset is then read again and the row leaves the lists.
    void EstablecerMensajeDeEliminado(const QString& mensaje) { mensajeDeEliminado_ = mensaje; }

private:
    void alEditar();
    QString textoDelControl() const;
    void ponerTexto(const QString& texto);

    QPointer<QWidget> control_;
    TDataSource* fuente_;
    QString campo_;
    QString mensajeDeBloqueo_;
    QString mensajeDeEliminado_;
    bool mostrando_ = false;
};
