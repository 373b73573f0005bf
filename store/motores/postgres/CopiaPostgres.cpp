/*
 * Backs up, checks, counts and restores the server's database by running PostgreSQL's own pg_dump
 * and pg_restore as child processes. Dumping, checking and restoring share one runner that waits
 * for the tool and reduces its end to an exit code, with -1 for a run that gave none. Counting
 * rows has its own loop, because it must consume the output while the tool is still writing it.
 * Dumping and restoring throw on failure, while checking returns the reason as text, empty when
 * the copy passes, and counting returns -1.
 */
#include "CopiaPostgres.h"

#include "BasePostgres.h"
#include "Definiciones.h"
#include "ErrorDeBaseDeDatos.h"
#include "MotivoDelSistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <cerrno>

namespace {

// The connection as the tools take it, with the program's own checks and
// settings (its name on the server, keepalives).
QString conexionParaHerramientas(const QString& conexion)
{
    // Checked before anything else, so a string carrying a password never reaches a tool's
    // argument list.
    if (const QString motivo = TBasePostgres::MotivoDeRechazo(conexion); !motivo.isEmpty())
        throw ErrorDeBaseDeDatos(motivo);
    return TBasePostgres::Completar(conexion);
}

QString ultimasLineas(const QByteArray& salida)
{
    // Keeps the last three lines, joined by spaces: an output of lines a, b, c, d, e gives "c d
    // e". Empty output gives an empty text.
    QStringList lineas = QString::fromLocal8Bit(salida).trimmed().split(u'\n');
    while (lineas.size() > 3)
        lineas.removeFirst();
    return lineas.join(QStringLiteral(" ")).trimmed();
}

// Runs a tool to its end; `mientras` is called every tenth of a second and
// stops it by returning false. Gives the exit code, -1 when it could not
// run or was stopped.
int ejecutar(QProcess& proceso, const QString& programa, const QStringList& argumentos,
             const std::function<bool()>& mientras = {})
{
    // Starting from the system's environment keeps PATH, needed to find the tools, and whatever
    // PostgreSQL variables the user has set.
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // Never a question on a terminal: without a stored password the tool fails.
    entorno.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    proceso.setProcessEnvironment(entorno);
    // With no input to read, a tool that did ask something would meet end of file instead of
    // waiting forever.
    proceso.setStandardInputFile(QProcess::nullDevice());
    proceso.start(programa, argumentos);
    if (!proceso.waitForStarted(30000)) return -1;
    // There is no overall time limit, since a large database may take long; only the start is
    // bounded, to 30 seconds.
    while (!proceso.waitForFinished(100)) {
        // waitForFinished also returns false when the process has already ended, so without this
        // check the loop could go on forever.
        if (proceso.state() == QProcess::NotRunning) break;
        if (mientras && !mientras()) {
            proceso.kill();
            // Waits for the killed process to be gone, so that the caller can delete the file it
            // was writing.
            proceso.waitForFinished(10000);
            return -1;
        }
    }
    // The exit code means nothing after a crash, so a crash counts as -1 too.
    if (proceso.exitStatus() != QProcess::NormalExit) return -1;
    return proceso.exitCode();
}

QString porQueNoCorrio(const QProcess& proceso, const QString& programa)
{
    // Meant for a result of -1 only; a tool that ran and failed explains itself on its error
    // output.
    if (proceso.error() == QProcess::FailedToStart)
        return QStringLiteral("no se encuentra el programa %1 (paquete postgresql-client)")
            .arg(programa);
    return proceso.errorString();
}

} // namespace

namespace CopiaPostgres {

void Volcar(const QString& conexion, const QString& destino, const Avance& avance)
{
    const QString programa = QStringLiteral("pg_dump");
    // The tool empties the file and writes it, which keeps the permissions
    // its maker gave it.
    QProcess proceso;
    // An interrupted run and one that never started both give -1; this flag tells them apart for
    // the message.
    bool interrumpido = false;
    const int codigo = ejecutar(proceso, programa,
                                {QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                                 QStringLiteral("--file=") + destino,
                                 QStringLiteral("--dbname=") + conexionParaHerramientas(conexion)},
                                [&] {
                                    // A new QFileInfo each time reads the current size, which is
                                    // the progress reported. Without a callback the dump simply
                                    // runs to its end.
                                    if (!avance || avance(QFileInfo(destino).size())) return true;
                                    interrumpido = true;
                                    return false;
                                });
    // An exit code of 0 with an empty or absent file is still treated as a failure.
    if (codigo == 0 && QFileInfo(destino).size() > 0) return;
    const QByteArray error = proceso.readAllStandardError();
    // A partial dump must not stay where it could be taken for a good copy.
    QFile::remove(destino);
    QString motivo = interrumpido ? QStringLiteral("la copia se interrumpió")
                     : codigo < 0 ? porQueNoCorrio(proceso, programa)
                                  : ultimasLineas(error);
    // The tool says a system error in the system's words: it is told in
    // the program's.
    const int sistema = interrumpido || codigo < 0 ? 0 : NumeroDeErrorEnTexto(motivo);
    // Replaces the tool's text only when a system error number was recognised in it. The number is
    // looked for only when the tool itself ended with an error, as the other reasons are not its
    // words.
    if (sistema != 0) motivo = MotivoDelSistema(sistema);
    // A full disk gets its own error type, so callers can tell it from other failures.
    if (sistema == ENOSPC)
        throw ErrorDeBaseDeDatos(ErrorDeBaseDeDatos::Tipo::DiscoLleno,
                                 QStringLiteral("No hay espacio libre en el disco para la copia "
                                                "de la base de datos (%1).")
                                     .arg(QDir::toNativeSeparators(destino)));
    throw ErrorDeBaseDeDatos(QStringLiteral("No se pudo copiar la base de datos del servidor en "
                                            "%1: %2")
                                 .arg(QDir::toNativeSeparators(destino), motivo));
}

QString Verificar(const QString& archivo)
{
    const QString nombre = QDir::toNativeSeparators(archivo);
    if (!QFile::exists(archivo)) return QStringLiteral("falta el archivo %1").arg(nombre);
    QProcess proceso;
    const QString programa = QStringLiteral("pg_restore");
    // Listing reads the archive's table of contents and needs no connection; the rows themselves
    // are not read here.
    const int codigo = ejecutar(proceso, programa, {QStringLiteral("--list"), archivo});
    if (codigo < 0)
        return QStringLiteral("%1 no se pudo revisar: %2")
            .arg(nombre, porQueNoCorrio(proceso, programa));
    if (codigo != 0)
        return QStringLiteral("%1 no es una copia legible: %2")
            .arg(nombre, ultimasLineas(proceso.readAllStandardError()));
    // "1234; 0 16390 TABLE DATA public Pacientes prelvo"
    static const QRegularExpression datos(
        QStringLiteral("^\\d+; \\d+ \\d+ TABLE DATA \\S+ (\\S+) "),
        QRegularExpression::MultilineOption);
    // In the sample line above, "public" matches the first name and "Pacientes" is captured.
    // Entries that only define a table lack "TABLE DATA" and do not count, so a copy without data
    // is refused. Tables in the copy that the program does not define are ignored.
    QSet<QString> tablas;
    const QString lista = QString::fromUtf8(proceso.readAllStandardOutput());
    for (auto m = datos.globalMatch(lista); m.hasNext();)
        tablas.insert(m.next().captured(1));
    for (const DefTabla& def : Definiciones::Tablas())
        if (!tablas.contains(def.nombre))
            return QStringLiteral("%1 no es una copia de la práctica: falta la tabla %2")
                .arg(nombre, def.nombre);
    return {};
}

// Counts the rows of all tables together. A missing file, a tool that does not start or one that
// ends badly gives -1, which keeps failure distinct from a copy with 0 rows.
qint64 Filas(const QString& archivo)
{
    if (!QFile::exists(archivo)) return -1;
    // The data as the tool writes it out: each table's rows one a line
    // between "COPY ..." and "\.", streamed, never held whole.
    QProcess proceso;
    proceso.setStandardInputFile(QProcess::nullDevice());
    proceso.setStandardErrorFile(QProcess::nullDevice());
    proceso.start(QStringLiteral("pg_restore"),
                  {QStringLiteral("--data-only"), QStringLiteral("--file=-"), archivo});
    if (!proceso.waitForStarted(30000)) return -1;
    qint64 filas = 0;
    // This flag and resto outlive each read, since a block of output may end inside a table or in
    // the middle of a line.
    bool enDatos = false;
    QByteArray resto;
    auto leer = [&] {
        // If a read ends in "1\n2" within a table, the row "1" is counted and "2" waits in resto;
        // when "\n\\.\n" arrives next, "2" is counted and the table closes.
        resto += proceso.readAllStandardOutput();
        qsizetype inicio = 0;
        for (qsizetype fin; (fin = resto.indexOf('\n', inicio)) >= 0; inicio = fin + 1) {
            // A view into resto, valid only until the removal below. Testing enDatos first means a
            // row that itself begins with "COPY " is counted as a row.
            const QByteArrayView linea(resto.constData() + inicio, fin - inicio);
            if (!enDatos)
                enDatos = linea.startsWith("COPY ");
            else if (linea == QByteArrayView("\\."))
                enDatos = false;
            else
                ++filas;
        }
        resto.remove(0, inicio);
    };
    while (proceso.state() != QProcess::NotRunning) {
        proceso.waitForReadyRead(100);
        leer();
    }
    // Picks up output that arrived together with the end of the process.
    leer();
    // The count is given only after a normal end with code 0, as a broken run may have written
    // just part of the rows.
    return proceso.exitStatus() == QProcess::NormalExit && proceso.exitCode() == 0 ? filas : -1;
}

void Restaurar(const QString& conexion, const QString& archivo)
{
    QProcess proceso;
    const QString programa = QStringLiteral("pg_restore");
    // Existing objects are dropped and created again in one transaction that stops at the first
    // error, so a failed restore leaves the database as it was. Tolerating absent objects lets the
    // same call fill an empty database, and leaving out owners lets it work under a different
    // user.
    const int codigo =
        ejecutar(proceso, programa,
                 {QStringLiteral("--clean"), QStringLiteral("--if-exists"),
                  QStringLiteral("--single-transaction"), QStringLiteral("--exit-on-error"),
                  QStringLiteral("--no-owner"), QStringLiteral("--no-password"),
                  QStringLiteral("--dbname=") + conexionParaHerramientas(conexion), archivo});
    if (codigo == 0) return;
    throw ErrorDeBaseDeDatos(
        QStringLiteral("No se pudo restaurar la base de datos del servidor desde %1: %2")
            .arg(QDir::toNativeSeparators(archivo),
                 codigo < 0 ? porQueNoCorrio(proceso, programa)
                            : ultimasLineas(proceso.readAllStandardError())));
}

} // namespace CopiaPostgres
