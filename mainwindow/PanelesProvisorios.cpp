#include "PanelesProvisorios.h"

#include "Campos.h"
#include "Modulo.h"

#include <QLabel>

TPanelVacio::TPanelVacio(const QString& nombre, const TRamas& ramas, const QString& leyenda,
                         QWidget* padre)
    : TPanelDeTrabajo(ramas, padre)
{
    setObjectName(nombre);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    resize(680, 446);
    if (!leyenda.isEmpty()) {
        auto* l = new QLabel(leyenda, this);
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(0, 0, 680, 446);
    }
}

TPanelDatosPacientesProvisorio::TPanelDatosPacientesProvisorio(TModulo& modulo, QWidget* padre)
    : TPanelVacio(QStringLiteral("pDatosPacientes"),
                  {"AgregarPaciente", "ModificarPaciente", "EliminarPaciente", nullptr}, {}, padre),
      modulo_(modulo)
{
}

QString TPanelDatosPacientesProvisorio::SeleccionActiva() const
{
    if (!modulo_.tPacientes->Activo()) return {};
    return u' ' + modulo_.tPacientes->Campo(Campos::Pacientes::Paciente).ComoTexto();
}
