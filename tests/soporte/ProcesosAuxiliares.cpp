/*
 * Runs second programs as child processes, exchanging lines with them over pipes, and opens the
 * practice they share to check its contents. A request blocks the test: the line is sent, then the
 * answer is awaited until a deadline or the child's end. Answers are matched to requests by order
 * alone, so a line left unread is taken as the answer to the next request.
 */
#include "ProcesosAuxiliares.h"
#include "PracticaTemporal.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

QString RutaDeAuxiliar(const QString& nombre)
{
    return QDir(QStringLiteral(PRELVO_AUXILIARES)).filePath(nombre);
}

TProcesoAuxiliar::TProcesoAuxiliar(const QString& programa, const QStringList& argumentos)
{
    // A bare name is one of the test programs; a full path is anything else
    // (such as `ip`, to run a test program inside a network namespace).
    proceso_.setProgram(QFileInfo(programa).isAbsolute() ? programa : RutaDeAuxiliar(programa));
    proceso_.setArguments(argumentos);
    proceso_.start();
    iniciado_ = proceso_.waitForStarted(10000);
}

TProcesoAuxiliar::~TProcesoAuxiliar()
{
    if (Vivo()) Matar();
}

QString TProcesoAuxiliar::Leer(int esperaMs)
{
    QDeadlineTimer limite(esperaMs);
    while (!proceso_.canReadLine()) {
        if (proceso_.state() == QProcess::NotRunning || limite.hasExpired()) {
            // A last line without its end still counts once the process is gone.
            if (proceso_.bytesAvailable() > 0 && proceso_.state() == QProcess::NotRunning) break;
            return {};
        }
        // Waits in slices of 1 to 200 ms and then checks the state and the deadline again; with
        // 450 ms left and a silent child, that is 200, 200 and about 50.
        proceso_.waitForReadyRead(int(qMax<qint64>(1, qMin<qint64>(limite.remainingTime(), 200))));
    }
    QString linea = QString::fromUtf8(proceso_.readLine());
    while (linea.endsWith(u'\n') || linea.endsWith(u'\r'))
        linea.chop(1);
    return linea;
}

void TProcesoAuxiliar::Escribir(const QString& linea)
{
    proceso_.write((linea + u'\n').toUtf8());
    // Pushes the buffered line out now, as no event loop need be running to do it.
    proceso_.waitForBytesWritten(5000);
}

QString TProcesoAuxiliar::Pedir(const QString& linea, int esperaMs)
{
    Escribir(linea);
    return Leer(esperaMs);
}

void TProcesoAuxiliar::Matar()
{
    if (!Vivo()) return;
    proceso_.kill();
    proceso_.waitForFinished(10000);
}

bool TProcesoAuxiliar::EsperarFin(int esperaMs)
{
    if (!Vivo()) return true;
    return proceso_.waitForFinished(esperaMs);
}

QString TProcesoAuxiliar::Errores()
{
    return QString::fromUtf8(proceso_.readAllStandardError());
}

TPracticaDePrueba::TPracticaDePrueba()
{
    // Without a valid folder nothing is copied, so a test checks Valida() before using the
    // practice.
    if (carpeta_.isValid()) PracticaTemporal::CopiarPractica(Archivo());
}

std::unique_ptr<TBaseSqlite> TPracticaDePrueba::Abrir() const
{
    return std::make_unique<TBaseSqlite>(Archivo(), CarpetaDeControl());
}

QVariant ProcesosValor(TBaseDeDatos& base, const QString& sql, const QVariantList& parametros)
{
    QSqlQuery& q = base.Preparar(sql);
    for (int i = 0; i < parametros.size(); ++i)
        q.bindValue(i, parametros[i]);
    base.Ejecutar(q);
    // No row gives an invalid QVariant. The query is the store's, held here by reference, so
    // finish() releases its result before returning; an open SELECT would keep SQLite's read
    // going.
    const QVariant valor = q.next() ? q.value(0) : QVariant();
    q.finish();
    return valor;
}
