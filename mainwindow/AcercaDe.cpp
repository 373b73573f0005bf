#include "AcercaDe.h"

#include "Iconos.h"
#include "Letras.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget* padre) : TDialogo(padre)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Acerca de Prelvo"));
    // A fixed dialog frame: no resizing, no minimise or maximise, no help button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(298, 213);
    setFont(Letras::DeVentana());

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(8, 8, 282, 161);

    auto centrada = [panel](const QString& nombre, const QString& texto) {
        auto* l = new QLabel(texto, panel);
        l->setObjectName(nombre);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    ProgramIcon = centrada(QStringLiteral("ProgramIcon"), QString());
    ProgramIcon->setPixmap(Iconos::DelPrograma().pixmap(48, 48));
    ProductName = centrada(QStringLiteral("ProductName"), QStringLiteral("Prelvo"));
    QFont nombre = ProductName->font();
    nombre.setBold(true);
    nombre.setItalic(true);
    nombre.setPointSize(nombre.pointSize() + 4);
    ProductName->setFont(nombre);
    Version = centrada(QStringLiteral("Version"), QStringLiteral("Version 1.0"));
    Copyright = centrada(QStringLiteral("Copyright"),
                         QStringLiteral("Desarrollado por el equipo de Prelvo"));
    Comments =
        centrada(QStringLiteral("Comments"), QStringLiteral("Todos los derechos reservados"));

    auto* capa = new QVBoxLayout(panel);
    capa->setContentsMargins(8, 8, 8, 8);
    capa->setSpacing(2);
    for (QLabel* l : {ProgramIcon, ProductName, Version, Copyright, Comments})
        capa->addWidget(l);

    OKButton = new QPushButton(QStringLiteral("Aceptar"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    OKButton->setGeometry((298 - 75) / 2, 178, 75, 25);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}
