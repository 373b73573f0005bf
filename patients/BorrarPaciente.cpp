/*
 * Asks for confirmation in a fixed window whose only changing part is the patient's name, and
 * turns the answer into a bool. Confirmar puts in the name and runs the dialog modally; accepting
 * gives true, and closing it by rejection gives false. The same window can be asked again, so
 * showEvent resets the focus at each showing. Nothing is deleted here: acting on the answer is up
 * to the caller.
 */
#include "BorrarPaciente.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>

TBorrarPaciente::TBorrarPaciente(QWidget* padre) : TDialogo(padre)
{
    setObjectName(QStringLiteral("BorrarPaciente"));
    setWindowTitle(QStringLiteral("Eliminar registro del paciente"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // The children are placed by absolute coordinates, without a layout, so this size and theirs
    // go together: labels 330 wide starting at 8 leave 8 pixels on the right (346 - 338).
    setFixedSize(346, 301);
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));

    // Callers give the horizontal alignment only; the vertical centring is added here.
    auto etiqueta = [this](const QString& texto, int y, int alto, Qt::Alignment alineacion) {
        auto* l = new QLabel(texto, this);
        l->setGeometry(8, y, 330, alto);
        l->setAlignment(alineacion | Qt::AlignVCenter);
        return l;
    };
    etiqueta(QStringLiteral("Se eliminarán los siguientes registros pertenecientes al paciente:"),
             8, 16, Qt::AlignLeft)
        ->setWordWrap(true);

    NombreDelPaciente = etiqueta(QString(), 30, 22, Qt::AlignHCenter);
    NombreDelPaciente->setObjectName(QStringLiteral("NombreDelPaciente"));
    QFont rojo(QStringLiteral("Liberation Sans"));
    rojo.setPixelSize(13);
    rojo.setBold(true);
    NombreDelPaciente->setFont(rojo);
    QPalette colores = NombreDelPaciente->palette();
    colores.setColor(QPalette::WindowText, Qt::red);
    NombreDelPaciente->setPalette(colores);

    etiqueta(QStringLiteral("Datos a eliminar:"), 58, 16, Qt::AlignLeft);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(8, 78, 330, 150);
    // A child widget does not fill its background by default, and the colour set below would not
    // show.
    panel->setAutoFillBackground(true);
    QPalette fondo = panel->palette();
    // The colour of a scroll bar's trough.
    fondo.setColor(QPalette::Window, fondo.color(QPalette::Midlight));
    panel->setPalette(fondo);
    auto* lista = new QLabel(QStringLiteral("\nDatos generales\nDirecciones\nComunicaciones\n"
                                            "Historia clinica\nOdontograma\nImagenes\n"
                                            "Cuente corriente"),
                             panel);
    lista->setObjectName(QStringLiteral("DatosAEliminar"));
    lista->setAlignment(Qt::AlignCenter);
    lista->setGeometry(2, 2, 326, 146);

    etiqueta(QStringLiteral("¿Esta seguro que desea continuar?"), 236, 18, Qt::AlignHCenter);

    Aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    Aceptar->setObjectName(QStringLiteral("Aceptar"));
    // With auto-default off, Enter on a focused "Aceptar" still goes to the default "Cancelar";
    // accepting takes a click or the space bar.
    Aceptar->setAutoDefault(false);
    Aceptar->setGeometry(90, 264, 75, 25);
    Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    Cancelar->setObjectName(QStringLiteral("Cancelar"));
    Cancelar->setDefault(true);
    // The pair is centred: 90 pixels before the first button, 16 between them (181 - 165) and 90
    // after the second (346 - 256).
    Cancelar->setGeometry(181, 264, 75, 25);
    connect(Aceptar, &QPushButton::clicked, this, &QDialog::accept);
    // Escape rejects every QDialog; Enter goes to the default button.
    connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

bool TBorrarPaciente::Confirmar(const QString& paciente)
{
    NombreDelPaciente->setText(paciente);
    return exec() == QDialog::Accepted;
}

void TBorrarPaciente::showEvent(QShowEvent* evento)
{
    TDialogo::showEvent(evento);
    // Whatever had the focus last time, a key pressed now keeps the patient.
    Cancelar->setFocus();
}
