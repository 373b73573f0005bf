/*
 * Brings an old installation into the program folder: its tables, pictures and videos, settings
 * and pick lists, and then writes a report of what was done. The old tables are opened before
 * anything is created, and Practica::Importar then reads them through TOrigenAntiguo objects. The
 * one for the pictures table carries a TMedios, which copies the files, rewrites their paths and
 * keeps the counts that the report prints. Text files are copied after the database object is
 * released, and failures raised here go to the caller as ErrorDePrelvo.
 */
#include "Importacion.h"

#include "Campos.h"
#include "ErrorDePrelvo.h"
#include "ImagenesDePacientes.h"
#include "ImportarPractica.h"
#include "InstalacionAnterior.h"
#include "ListaDeOpciones.h"
#include "OrigenAntiguo.h"
#include "Practica.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <memory>

namespace {

// The professional of the old tables' first row, for the new practice.
std::pair<QString, QString> ProfesionalAnterior(const QString& ruta)
{
    TTablaAntigua tabla(ruta);
    TFilaAntigua fila;
    // A table without rows gives two empty strings, the same as a missing table does in Importar.
    if (!tabla.Siguiente(fila)) return {};
    return {fila.Valor(QStringLiteral("Profesional")).toString(),
            fila.Valor(QStringLiteral("Matricula")).toString()};
}

void CopiarReemplazando(const QString& origen, const QString& destino)
{
    // QFile::copy refuses to overwrite, so an existing destination has to be removed first.
    QFile::remove(destino);
    QFile archivo(origen);
    if (!archivo.copy(destino))
        throw ErrorDePrelvo(QStringLiteral("No se pudo copiar %1: %2.")
                                .arg(QDir::toNativeSeparators(origen), archivo.errorString()));
}

// A picture or video row names its file by an old Windows path: the file
// of that name in the old installation's Imagenes or Videos is copied into
// the program folder and the row names the copy; otherwise the row keeps
// its path and is listed.
class TMedios
{
public:
    TMedios(const QString& anterior, const QString& programa)
        : anterior_(anterior), programa_(programa)
    {
    }

    void operator()(QVariantList& valores, const QStringList& campos)
    {
        const int iArchivo = indice(campos, Campos::Imagenes::Archivo);
        const int iTipo = indice(campos, Campos::Imagenes::Tipo);
        // A table without the file field, or a row whose field is null, is left as it is and not
        // counted as missing.
        if (iArchivo < 0 || valores[iArchivo].isNull()) return;
        const QString viejo = valores[iArchivo].toString();
        // Splits at either kind of slash and takes the last part, so "C:\Fotos\a.jpg" gives
        // "a.jpg" and a bare file name stays whole.
        const QString nombre = viejo.section(QRegularExpression(QStringLiteral("[\\\\/]")), -1);
        // A row without a type field, or with any type other than video, is treated as a photo.
        const auto tipo = iTipo >= 0 && valores[iTipo].toInt() == int(TTipoDeImagen::Video)
                              ? TTipoDeImagen::Video
                              : TTipoDeImagen::Foto;
        // Both old folders are searched whatever the row's type; the type decides only which new
        // folder receives the copy. The first match ends the search.
        for (const QString& sub : {QStringLiteral("Imagenes"), QStringLiteral("Videos")}) {
            const QString carpeta = BuscarSinMayusculas(anterior_, sub);
            const QString archivo =
                carpeta.isEmpty() ? QString() : BuscarSinMayusculas(carpeta, nombre);
            if (archivo.isEmpty() || !QFileInfo(archivo).isFile()) continue;
            CrearCarpetaDeMedios(programa_, tipo);
            const QString copia = LlevarALaCarpeta(archivo, CarpetaDeMedios(programa_, tipo));
            valores[iArchivo] = ArchivoAGuardar(programa_, copia, tipo);
            ++copiados;
            return;
        }
        noEncontrados << viejo;
    }

    int copiados = 0;
    QStringList noEncontrados;

private:
    // Position of a field regardless of case, or -1 when the table lacks it; the caller has to
    // test this before using it as an index.
    static int indice(const QStringList& campos, QLatin1StringView nombre)
    {
        for (int i = 0; i < campos.size(); ++i)
            if (campos[i].compare(nombre, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }

    QString anterior_;
    QString programa_;
};

} // namespace

Importacion::Resultado Importacion::Importar(const QString& carpetaAnterior,
                                             const QString& carpetaDelPrograma,
                                             const std::function<void(const QString&)>& progreso)
{
    const auto avisar = [&](const QString& texto) {
        if (progreso) progreso(texto);
    };
    const TInstalacionAnterior anterior(carpetaAnterior);
    // The path is made absolute and ends in a slash, so the names below can simply be appended to
    // it.
    const QString carpeta = QDir(carpetaDelPrograma).absolutePath() + u'/';

    // Every table opened (its header, fields and memo file checked) before
    // the program folder is touched.
    auto medios = std::make_shared<TMedios>(anterior.Carpeta(), carpeta);
    std::map<QString, std::unique_ptr<TOrigenAntiguo>> origenes;
    QMap<QString, TOrigenDeTabla*> tablas;
    for (auto it = anterior.Tablas().begin(); it != anterior.Tablas().end(); ++it) {
        TOrigenAntiguo::Ajuste ajuste;
        if (it.key() == Tablas::Imagenes)
            ajuste = [medios](QVariantList& v, const QStringList& c) { (*medios)(v, c); };
        // The map origenes owns the sources while tablas holds plain pointers to them. Moving the
        // unique_ptr does not move the object, so the pointer taken just before stays valid for as
        // long as origenes lives.
        auto origen = std::make_unique<TOrigenAntiguo>(it.value(), ajuste);
        tablas.insert(it.key(), origen.get());
        origenes[it.key()] = std::move(origen);
    }

    // The empty name stands for the program folder itself, which is created before Datos inside
    // it.
    for (const QString& sub : {QString(), QStringLiteral("Datos")})
        if (!QDir().mkpath(carpeta + sub))
            throw ErrorDePrelvo(QStringLiteral("No se pudo crear la carpeta %1.")
                                    .arg(QDir::toNativeSeparators(carpeta + sub)));
    CrearCarpetaDeMedios(carpeta, TTipoDeImagen::Foto);
    CrearCarpetaDeMedios(carpeta, TTipoDeImagen::Video);

    avisar(QStringLiteral("Abriendo la práctica de %1").arg(QDir::toNativeSeparators(carpeta)));
    std::unique_ptr<TBaseDeDatos> base = Practica::AbrirBase(carpeta);
    // Only an empty practice is set up with the old professional's name and licence; one that
    // already holds data skips this step and goes straight to the import.
    if (Practica::PracticaVacia(*base)) {
        const QString profesional = anterior.Tablas().value(Tablas::Profesional);
        const auto [nombre, matricula] = profesional.isEmpty() ? std::pair<QString, QString>()
                                                               : ProfesionalAnterior(profesional);
        Practica::CrearPracticaVacia(*base, nombre, matricula);
    }

    const Practica::InformeDeImportacion informe =
        Practica::Importar(*base, tablas, [&](const QString& tabla, qint64 filas) {
            avisar(QStringLiteral("%1: %2 filas leídas").arg(tabla).arg(filas));
        });
    // The database object is destroyed here, before the remaining files are copied; nothing below
    // uses it.
    base.reset();

    // The settings and pick lists, in the same formats.
    QStringList archivos;
    // The installation folder is searched before the tables folder, and the first Sistema.Ini
    // found wins: the list of copied files stops a second one from replacing it.
    for (const QString& desde : {anterior.Carpeta(), anterior.CarpetaDeTablas()}) {
        const QString sistema = BuscarSinMayusculas(desde, QStringLiteral("Sistema.Ini"));
        if (!sistema.isEmpty() && !archivos.contains(QStringLiteral("Sistema.Ini"))) {
            CopiarReemplazando(sistema, carpeta + QStringLiteral("Sistema.Ini"));
            archivos << QStringLiteral("Sistema.Ini");
        }
    }
    // The pick lists are taken from the old Datos folder, or from the tables folder when the
    // installation has none.
    const QString datosAnteriores =
        BuscarSinMayusculas(anterior.Carpeta(), QStringLiteral("Datos")).isEmpty()
            ? anterior.CarpetaDeTablas()
            : BuscarSinMayusculas(anterior.Carpeta(), QStringLiteral("Datos"));
    const QFileInfoList listas =
        QDir(datosAnteriores).entryInfoList({QStringLiteral("*.txt")}, QDir::Files);
    for (const QFileInfo& lista : listas) {
        // Reports of earlier imports are also text files in Datos and begin with this word and a
        // space; they are not pick lists, so they stay behind.
        if (lista.fileName().startsWith(QStringLiteral("Importacion "))) continue;
        CopiarReemplazando(lista.filePath(), carpeta + QStringLiteral("Datos/") + lista.fileName());
        archivos << QStringLiteral("Datos/") + lista.fileName();
    }
    // Runs after the copying, so the lists brought from the old installation are already in place.
    CrearListasFaltantes(carpeta);

    // The report.
    const QDateTime ahora = QDateTime::currentDateTime();
    QStringList texto;
    texto << QStringLiteral("Importación de %1 en %2, %3")
                 .arg(QDir::toNativeSeparators(anterior.CarpetaDeTablas()),
                      QDir::toNativeSeparators(carpeta),
                      ahora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")))
          << QString();
    for (const Practica::ImportacionDeTabla& t : informe.tablas) {
        // Tables that the old installation did not have get no line in the report.
        if (!t.presente) continue;
        texto << QStringLiteral("%1: %2 leídas, %3 importadas, %4 unidas, %5 rechazadas")
                     .arg(t.tabla)
                     .arg(t.leidas)
                     .arg(t.importadas)
                     .arg(t.unidas)
                     .arg(t.rechazadas);
    }
    texto << QString() << informe.detalles;
    texto << QString() << QStringLiteral("Archivos copiados: %1").arg(archivos.join(u", "));
    texto << QStringLiteral("Imágenes y videos copiados: %1").arg(medios->copiados);
    for (const QString& viejo : medios->noEncontrados)
        texto << QStringLiteral("Imagenes.db: no se encontró el archivo %1; la fila lo sigue "
                                "nombrando.")
                     .arg(viejo);

    Resultado resultado;
    resultado.informe = texto.join(u'\n') + u'\n';
    // The time is written with dots, 14:07:09 as "14.07.09", because Windows does not allow colons
    // in file names. The start of the name is what the copying of lists above looks for.
    resultado.archivoDeInforme =
        carpeta + QStringLiteral("Datos/Importacion %1.txt")
                      .arg(ahora.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss")));
    QFile archivo(resultado.archivoDeInforme);
    // By now the data is already imported, so the message says so and blames only the report; the
    // caller gets the exception instead of the result.
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(resultado.informe.toUtf8()) < 0)
        throw ErrorDePrelvo(QStringLiteral("Se importó todo, pero no se pudo escribir el "
                                           "informe %1: %2.")
                                .arg(resultado.archivoDeInforme, archivo.errorString()));
    return resultado;
}
