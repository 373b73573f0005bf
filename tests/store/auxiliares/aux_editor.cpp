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
#include "BasePostgres.h"
#include "BaseSqlite.h"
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

void responder(const QString& texto)
{
    std::cout << texto.toStdString() << std::endl;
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
    if (argc < 3) {
        std::cerr << "uso: aux_editor <archivo> <carpeta de control> | --postgres <conexión>"
                  << std::endl;
        return 2;
    }
    const bool servidor = std::string(argv[1]) == "--postgres";
    const QString archivo = QString::fromLocal8Bit(argv[1]);
    const QString control = QString::fromLocal8Bit(argv[2]);
    try {
        std::unique_ptr<TBaseDeDatos> propia;
        if (servidor)
            propia = std::make_unique<TBasePostgres>(control);
        else
            propia = std::make_unique<TBaseSqlite>(archivo, control);
        TBaseDeDatos& base = *propia;
        std::map<QString, std::unique_ptr<TTabla>> tablas;
        auto tabla = [&](const QString& nombre) -> TTabla& {
            auto& t = tablas[nombre];
            if (!t) t = std::make_unique<TTabla>(base, nombre);
            return *t;
        };
        responder(QStringLiteral("LISTO"));

        std::string entrada;
        while (std::getline(std::cin, entrada)) {
            const QStringList p = QString::fromStdString(entrada).split(u' ', Qt::SkipEmptyParts);
            if (p.isEmpty()) continue;
            const QString orden = p[0];
            try {
                if (orden == u"salir") {
                    break;
                } else if (orden == u"editar" && p.size() >= 3) {
                    TTabla& t = tabla(p[1]);
                    if (!t.Activo()) t.Abrir();
                    t.Primero();
                    for (int i = 1; i < p[2].toInt(); ++i)
                        t.Siguiente();
                    t.Editar();
                    responder(QStringLiteral("EDITANDO"));
                } else if (orden == u"asignar" && p.size() >= 4) {
                    tabla(p[1]).Campo(p[2]).AsignarTexto(p.mid(3).join(u' '));
                    responder(QStringLiteral("ASIGNADO"));
                } else if (orden == u"grabar" && p.size() >= 2) {
                    tabla(p[1]).Grabar();
                    responder(QStringLiteral("GRABADO"));
                } else if (orden == u"cancelar" && p.size() >= 2) {
                    tabla(p[1]).Cancelar();
                    responder(QStringLiteral("CANCELADO"));
                } else if (orden == u"abrir" && p.size() >= 2) {
                    tabla(p[1]).Abrir();
                    responder(QStringLiteral("ABIERTA"));
                } else if (orden == u"exclusivo" && p.size() >= 2) {
                    tabla(p[1]).AbrirExclusivo();
                    responder(QStringLiteral("EXCLUSIVA"));
                } else if (orden == u"cerrar" && p.size() >= 2) {
                    tabla(p[1]).Cerrar();
                    responder(QStringLiteral("CERRADA"));
                } else if (orden == u"empezar") {
                    base.IniciarTransaccion();
                    responder(QStringLiteral("EMPEZADA"));
                } else if (orden == u"confirmar") {
                    base.Confirmar();
                    responder(QStringLiteral("CONFIRMADA"));
                } else if (orden == u"deshacer") {
                    base.Deshacer();
                    responder(QStringLiteral("DESHECHA"));
                } else if (orden == u"numero" && p.size() >= 2) {
                    const int n =
                        SiguienteControl(tabla(QStringLiteral("Control.DB")), p[1].toInt());
                    responder(QStringLiteral("NUMERO %1").arg(n));
                } else if (servidor && (orden == u"descriptor" || orden == u"otrabase")) {
                    responder(QStringLiteral("ERROR General solo para el motor incorporado"));
                } else if (orden == u"descriptor") {
                    const QByteArray ruta =
                        QFile::encodeName(TBaseSqlite::ArchivoDeBloqueos(archivo));
                    const int fd = ::open(ruta.constData(), O_RDWR);
                    if (fd < 0) {
                        responder(QStringLiteral("ERROR General no se pudo abrir el archivo"));
                        continue;
                    }
                    ::close(fd);
                    responder(QStringLiteral("HECHO"));
                } else if (orden == u"otrabase") {
                    {
                        TBaseSqlite otra(archivo, control);
                        TTabla t(otra, QStringLiteral("Pacientes.DB"));
                        t.Abrir();
                        t.Cerrar();
                    }
                    responder(QStringLiteral("HECHO"));
                } else if (orden == u"hijo" && p.size() >= 2) {
                    qint64 pid = -1;
                    if (p[1] == u"fork")
                        pid = hijoConFork();
                    else
                        QProcess::startDetached(QStringLiteral("sleep"), {QStringLiteral("30")}, {},
                                                &pid);
                    responder(QStringLiteral("HIJO %1").arg(pid));
                } else {
                    responder(QStringLiteral("ERROR General orden desconocida"));
                }
            } catch (const ErrorDeBaseDeDatos& e) {
                if (e.tipo() == ErrorDeBaseDeDatos::Tipo::RegistroBloqueado)
                    responder(QStringLiteral("BLOQUEADO"));
                else if (e.tipo() == ErrorDeBaseDeDatos::Tipo::TablaOcupada)
                    responder(QStringLiteral("OCUPADA"));
                else
                    responder(QStringLiteral("ERROR %1 %2")
                                  .arg(QLatin1String(nombreDelTipo(e.tipo())), e.mensaje()));
            }
        }
    } catch (const std::exception& e) {
        std::cout << "ERROR General " << e.what() << std::endl;
        return 1;
    }
    return 0;
}
