/*
 * Builds a small about box of fixed size from widgets placed by hand, and lets its owner add a
 * table of keys that makes it taller. The constructor creates everything at once, including a key
 * label that stays hidden. MostrarTeclas then fills and shows that label, and works out the new
 * button position and window height from the same base numbers the constructor used. Those numbers
 * therefore appear in both methods and have to change together.
 */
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
    // The width is the panel's 282 plus a margin of 8 on each side. The panel ends at 8 + 161 =
    // 169, and the button takes 178 to 203.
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

    Teclas = new QLabel(this);
    Teclas->setObjectName(QStringLiteral("Teclas"));
    Teclas->setTextFormat(Qt::RichText);
    Teclas->setWordWrap(true);
    Teclas->hide();

    OKButton = new QPushButton(QStringLiteral("Aceptar"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    OKButton->setGeometry((298 - 75) / 2, 178, 75, 25);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

// The text must be set before the height is measured, since the height depends on how the rows
// wrap at the given width. Positions start from the constructor's 178 and 213, not from the
// current ones, so a second call replaces the table without adding to the height. With a label 200
// high, the button goes to 178 + 200 + 6 = 384 and the window to 419.
void TAboutBox::MostrarTeclas(const QList<QPair<QString, QString>>& filas)
{
    QString tabla = QStringLiteral("<b>Teclas</b><table cellspacing=\"0\" cellpadding=\"1\">");
    for (const auto& [teclas, que] : filas)
        tabla += QStringLiteral("<tr><td style=\"padding-right: 8px\">%1</td><td>%2</td></tr>")
                     .arg(teclas.toHtmlEscaped(), que.toHtmlEscaped());
    Teclas->setText(tabla + QStringLiteral("</table>"));
    Teclas->show();
    // Under the panel, as wide; "Aceptar" and the frame move down by its height.
    const int ancho = 282;
    const int alto = Teclas->heightForWidth(ancho);
    Teclas->setGeometry(8, 175, ancho, alto);
    OKButton->move(OKButton->x(), 178 + alto + 6);
    setFixedSize(298, 213 + alto + 6);
}
