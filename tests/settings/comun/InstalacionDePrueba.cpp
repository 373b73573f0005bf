/*
 * Builds a disposable practice on disk for a test and reads stores and folders back as plain
 * values that can be compared. The constructor lays out the folders and prepares either a server
 * database or a SQLite file. AbrirBase and CrearModulo then open that store through the program
 * folder, and CargarDatos fills it through a store the caller has opened. The functions in
 * Comparar turn tables and files into maps, so a test can compare two installations with ==.
 */
#include "InstalacionDePrueba.h"

#include "ArchivoIni.h"
#include "ListaDeOpciones.h"
#include "Modulo.h"
#include "Practica.h"
#include "Tabla.h"

#include <QFile>
#include <QSqlQuery>

TInstalacionDePrueba::TInstalacionDePrueba(const QString& motor, const QString& carpetaBase)
    : motor_(motor),
      carpeta_(carpetaBase.isEmpty() ? std::make_unique<QTemporaryDir>()
                                     : std::make_unique<QTemporaryDir>(
                                           carpetaBase + QStringLiteral("/Prelvo XXXXXX")))
{
    // Without a temporary folder nothing else is set up, so a test has to check Valida() before
    // using the object.
    if (!carpeta_->isValid()) return;
    QDir raiz(carpeta_->path());
    raiz.mkpath(QStringLiteral("Programa/Datos"));
    raiz.mkpath(QStringLiteral("Windows"));
    if (motor_ == QLatin1String("postgresql")) {
        baseDeDatos_ = PracticaTemporal::CrearBaseDePractica(QStringLiteral("prelvo_copia"));
        TArchivoIni ini(CarpetaDelSistema() + QString::fromLatin1(Practica::ArchivoDeMapeo));
        ini.EscribirTexto(QStringLiteral("Prelvo"), QStringLiteral("Motor"),
                          QStringLiteral("PostgreSQL"));
        ini.EscribirTexto(QStringLiteral("Prelvo"), QStringLiteral("Conexion"),
                          PracticaTemporal::ServidorDePruebas() + QStringLiteral(" dbname=") +
                              baseDeDatos_);
    } else {
        PracticaTemporal::CopiarPractica(CarpetaDelSistema() + QStringLiteral("Datos/Prelvo.db"));
    }
    CrearListasFaltantes(CarpetaDelSistema());
    // The literal is split because a hex escape takes every hex digit after it: "\x7fELF" would be
    // read as \x7fE, which does not fit in a char.
    Escribir(QStringLiteral("Prelvo"), QByteArray("\x7f"
                                                  "ELF programa de prueba"));
    Escribir(QStringLiteral("Sistema.Ini"), "[Turnos]\r\nDuracion=2\r\n");
    // Each file has its own length and fill letter, so swapped or truncated contents show up in a
    // comparison.
    Escribir(QStringLiteral("Imagenes/Radiografia 1.png"), QByteArray(3000, 'i'));
    Escribir(QStringLiteral("Imagenes/Sonrisa.jpg"), QByteArray(5000, 's'));
    Escribir(QStringLiteral("Videos/Consulta.avi"), QByteArray(7000, 'v'));
}

TInstalacionDePrueba::~TInstalacionDePrueba()
{
    // The name is empty for SQLite, and also when the constructor returned early. The folder goes
    // afterwards, when carpeta_ is destroyed.
    if (!baseDeDatos_.isEmpty()) PracticaTemporal::BorrarBase(baseDeDatos_);
}

QString TInstalacionDePrueba::CarpetaDelSistema() const
{
    return carpeta_->filePath(QStringLiteral("Programa")) + u'/';
}

QString TInstalacionDePrueba::CarpetaWindows() const
{
    return carpeta_->filePath(QStringLiteral("Windows"));
}

QString TInstalacionDePrueba::Ejecutable() const
{
    return CarpetaDelSistema() + QStringLiteral("Prelvo");
}

std::unique_ptr<TBaseDeDatos> TInstalacionDePrueba::AbrirBase() const
{
    auto base = Practica::AbrirBase(CarpetaDelSistema());
    return base;
}

std::unique_ptr<TModulo> TInstalacionDePrueba::CrearModulo() const
{
    return std::make_unique<TModulo>(AbrirBase(), CarpetaDelSistema(), CarpetaWindows());
}

void TInstalacionDePrueba::CargarDatos(TBaseDeDatos& base, int pacientes) const
{
    TTabla tPacientes(base, QStringLiteral("Pacientes.DB"));
    tPacientes.Abrir();
    TTabla tTurnos(base, QStringLiteral("Turnos.db"));
    tTurnos.Abrir();
    TTabla tCaja(base, QStringLiteral("MovimientosDeCaja.db"));
    tCaja.Abrir();
    TTabla tNotas(base, QStringLiteral("Notas.db"));
    tNotas.Abrir();
    TTransaccion t(base);
    // A second load goes on after the first: one slot per date and time and
    // one note per date are the engine's rules.
    const int antes = tPacientes.CantidadDeRegistros();
    // Numbering continues from the row count: with 20 patients present, a load of 20 adds 21 to
    // 40. Patient 21's slot is 08:00 plus 12600 seconds, 11:30. QTime wraps at midnight, so
    // patient 145 would get patient 1's 08:10 again; keep the total at 144 or below.
    for (int i = antes + 1; i <= antes + pacientes; ++i) {
        tPacientes.AgregarConValores(
            {i, QStringLiteral("Apellido %1 ñandú").arg(i), QStringLiteral("Nombre %1").arg(i)});
        tTurnos.AgregarConValores({QDate(2024, 3, 1), QTime(8, 0).addSecs(600 * i), i,
                                   QStringLiteral("Apellido %1 ñandú, Nombre %1").arg(i)});
        tCaja.AgregarConValores({1000 + i, QDate(2024, 3, 1), QStringLiteral("Paciente %1").arg(i),
                                 QStringLiteral("Consulta"), 1500.25 * i});
    }
    if (antes == 0)
        tNotas.AgregarConValores(
            {QDate(2024, 3, 1), QStringLiteral("Día de prueba\ncon dos líneas")});
    t.Confirmar();
}

void TInstalacionDePrueba::Escribir(const QString& relativa, const QByteArray& bytes) const
{
    const QString ruta = CarpetaDelSistema() + relativa;
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    // A short write counts as a failure too, and qFatal ends the whole test process instead of
    // leaving a half-made installation.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("No se pudo escribir %s", qPrintable(ruta));
}

namespace Comparar {

QMap<QString, QStringList> Tablas(TBaseDeDatos& base)
{
    QMap<QString, QStringList> tablas;
    for (const DefTabla& def : Definiciones::Tablas()) {
        QStringList columnas{TBaseDeDatos::Id(QStringLiteral("IdFila"))};
        const QList<const DefCampo*> campos = def.almacenados();
        for (const DefCampo* c : campos)
            columnas << TBaseDeDatos::Id(c->nombre);
        // The row id is column 0, which ORDER BY 1 sorts on, so stored field i is read from column
        // i + 1 below.
        QSqlQuery& q = base.Preparar(QStringLiteral("SELECT %1 FROM %2 ORDER BY 1")
                                         .arg(columnas.join(u", "), TBaseDeDatos::Id(def.nombre)));
        base.Ejecutar(q);
        QStringList filas;
        while (q.next()) {
            QString fila = q.value(0).toString();
            for (int i = 0; i < campos.size(); ++i) {
                const QVariant v = base.DeValorSql(campos[i]->tipo, q.value(i + 1));
                // The separator keeps "ab", "c" apart from "a", "bc", and the \N mark keeps a null
                // apart from an empty text.
                fila += u'\x1f' + (v.isNull() ? QStringLiteral("\\N") : v.toString());
            }
            filas << fila;
        }
        q.finish();
        // A table without rows still gets an entry, with an empty list.
        tablas.insert(def.nombre, filas);
    }
    return tablas;
}

QMap<QString, QByteArray> Archivos(const QString& carpeta)
{
    QMap<QString, QByteArray> archivos;
    // Hidden files are included but subfolders are not entered.
    for (const QFileInfo& f : QDir(carpeta).entryInfoList(QDir::Files | QDir::Hidden))
        archivos.insert(f.fileName(), Leer(f.filePath()));
    return archivos;
}

QByteArray Leer(const QString& archivo)
{
    QFile f(archivo);
    // A file that cannot be opened gives the same empty result as an empty one, also in the map
    // from Archivos.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace Comparar
