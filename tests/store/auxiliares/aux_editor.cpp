// A second copy of the program for the lock tests. It opens the practice
// given on its command line,
//   aux_editor <archivo> <carpeta de control>     the embedded engine
//   aux_editor --postgres "<conexión>"            a server
// and then does what each line of its standard input says, answering every
// command with one line:
//   editar <tabla> <n>        puts the n-th row in edit state  -> EDITANDO | BLOQUEADO
//   asignar <tabla> <campo> <texto>                           -> ASIGNADO
//   grabar <tabla> | cancelar <tabla>                         -> GRABADO | CANCELADO
//   abrir <tabla> | exclusivo <tabla>                         -> ABIERTA | EXCLUSIVA | OCUPADA
//   cerrar <tabla>                                            -> CERRADA
//   numero <tipo>             draws a record number           -> NUMERO <n>
//   empezar | confirmar | deshacer   a write transaction        -> EMPEZADA | CONFIRMADA | DESHECHA
//   descriptor                opens and closes the lock file again -> HECHO   (embedded only)
//   otrabase                  opens and drops a second store on the same files -> HECHO
//   hijo fork | hijo qprocess starts `sleep 30`               -> HIJO <pid>
//   salir
// Anything that fails answers ERROR <kind> <message>.
#include "BaseSqlite.h"
#include "CopiaAuxiliar.h"
#include "ErrorDeBaseDeDatos.h"
#include "SiguienteControl.h"
#include "Tabla.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <fcntl.h>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

const char* nombreDelTipo(ErrorDeBaseDeDatos::Tipo tipo)
{
    switch (tipo) {
    case ErrorDeBaseDeDatos::Tipo::General:
        return "General";
    case ErrorDeBaseDeDatos::Tipo::RegistroBloqueado:
        return "RegistroBloqueado";
    case ErrorDeBaseDeDatos::Tipo::TablaOcupada:
        return "TablaOcupada";
    case ErrorDeBaseDeDatos::Tipo::DiscoLleno:
        return "DiscoLleno";
    case ErrorDeBaseDeDatos::Tipo::ConexionPerdida:
        return "ConexionPerdida";
    case ErrorDeBaseDeDatos::Tipo::EstadoInvalido:
        return "EstadoInvalido";
    case ErrorDeBaseDeDatos::Tipo::RegistroInexistente:
        return "RegistroInexistente";
    }
    return "?";
}

// A held row is BLOQUEADO and a held table OCUPADA; any other failure is
// ERROR with its kind and message.
QString respuestaDeError(const ErrorDePrelvo& error)
{
    const auto* e = dynamic_cast<const ErrorDeBaseDeDatos*>(&error);
    if (!e) return QStringLiteral("ERROR General ") + error.mensaje();
    if (e->tipo() == ErrorDeBaseDeDatos::Tipo::RegistroBloqueado)
        return QStringLiteral("BLOQUEADO");
    if (e->tipo() == ErrorDeBaseDeDatos::Tipo::TablaOcupada) return QStringLiteral("OCUPADA");
    return QStringLiteral("ERROR %1 %2").arg(QLatin1String(nombreDelTipo(e->tipo())), e->mensaje());
}

pid_t hijoConFork()
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool servidor = argc > 1 && std::string(argv[1]) == "--postgres";
    try {
        std::unique_ptr<TBaseDeDatos> propia = AbrirBaseDeCopia(argc, argv, "aux_editor");
        if (!propia) return 2;
        const QString archivo = QString::fromLocal8Bit(argv[1]);
        const QString control = QString::fromLocal8Bit(argv[2]);
        TBaseDeDatos& base = *propia;
        std::map<QString, std::unique_ptr<TTabla>> tablas;
        auto tabla = [&](const QString& nombre) -> TTabla& {
            auto& t = tablas[nombre];
            if (!t) t = std::make_unique<TTabla>(base, nombre);
            return *t;
        };
        AtenderALaPrueba(
            [&](const QString& orden, const QStringList& p) {
                if (orden == u"editar" && p.size() >= 3) {
                    TTabla& t = tabla(p[1]);
                    if (!t.Activo()) t.Abrir();
                    t.Primero();
                    for (int i = 1; i < p[2].toInt(); ++i)
                        t.Siguiente();
                    t.Editar();
                    return QStringLiteral("EDITANDO");
                }
                if (orden == u"asignar" && p.size() >= 4) {
                    tabla(p[1]).Campo(p[2]).AsignarTexto(p.mid(3).join(u' '));
                    return QStringLiteral("ASIGNADO");
                }
                if (orden == u"grabar" && p.size() >= 2) {
                    tabla(p[1]).Grabar();
                    return QStringLiteral("GRABADO");
                }
                if (orden == u"cancelar" && p.size() >= 2) {
                    tabla(p[1]).Cancelar();
                    return QStringLiteral("CANCELADO");
                }
                if (orden == u"abrir" && p.size() >= 2) {
                    tabla(p[1]).Abrir();
                    return QStringLiteral("ABIERTA");
                }
                if (orden == u"exclusivo" && p.size() >= 2) {
                    tabla(p[1]).AbrirExclusivo();
                    return QStringLiteral("EXCLUSIVA");
                }
                if (orden == u"cerrar" && p.size() >= 2) {
                    tabla(p[1]).Cerrar();
                    return QStringLiteral("CERRADA");
                }
                if (orden == u"empezar") {
                    base.IniciarTransaccion();
                    return QStringLiteral("EMPEZADA");
                }
                if (orden == u"confirmar") {
                    base.Confirmar();
                    return QStringLiteral("CONFIRMADA");
                }
                if (orden == u"deshacer") {
                    base.Deshacer();
                    return QStringLiteral("DESHECHA");
                }
                if (orden == u"numero" && p.size() >= 2) {
                    const int n =
                        SiguienteControl(tabla(QStringLiteral("Control.DB")), p[1].toInt());
                    return QStringLiteral("NUMERO %1").arg(n);
                }
                if (servidor && (orden == u"descriptor" || orden == u"otrabase"))
                    return QStringLiteral("ERROR General solo para el motor incorporado");
                if (orden == u"descriptor") {
                    const QByteArray ruta =
                        QFile::encodeName(TBaseSqlite::ArchivoDeBloqueos(archivo));
                    const int fd = ::open(ruta.constData(), O_RDWR);
                    if (fd < 0) return QStringLiteral("ERROR General no se pudo abrir el archivo");
                    ::close(fd);
                    return QStringLiteral("HECHO");
                }
                if (orden == u"otrabase") {
                    {
                        TBaseSqlite otra(archivo, control);
                        TTabla t(otra, QStringLiteral("Pacientes.DB"));
                        t.Abrir();
                        t.Cerrar();
                    }
                    return QStringLiteral("HECHO");
                }
                if (orden == u"hijo" && p.size() >= 2) {
                    qint64 pid = -1;
                    if (p[1] == u"fork")
                        pid = hijoConFork();
                    else
                        QProcess::startDetached(QStringLiteral("sleep"), {QStringLiteral("30")}, {},
                                                &pid);
                    return QStringLiteral("HIJO %1").arg(pid);
                }
                return QStringLiteral("ERROR General orden desconocida");
            },
            respuestaDeError);
    } catch (const std::exception& e) {
        std::cout << "ERROR General " << e.what() << std::endl;
        return 1;
    }
    return 0;
}
