/*
 * Stores patients' pictures and videos as rows that name files, and turns those names back into
 * paths. LlevarALaCarpeta brings a chosen file into a folder and gives its path; AgregarImagen and
 * ModificarImagen write that path through asignar, which shortens it to a bare name when the file
 * lies in the media folder of its kind. ImagenActual goes the other way, through UbicarArchivo.
 * Bringing the file in and writing the row are separate calls, so the caller does the first before
 * the second.
 */
#include "ImagenesDePacientes.h"

#include "ArchivosCompletos.h"
#include "Campos.h"
#include "Carpetas.h"
#include "ErrorDeArchivo.h"
#include "ErrorDeBaseDeDatos.h"
#include "Modulo.h"
#include "SiguienteControl.h"
#include "Tabla.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Room kept at the end of a shortened name for " (nnn)".
constexpr int RoomForNumber = 6;

// Sizes are compared first, so most different files are told apart without reading them. A file
// that cannot be opened counts as different, which makes LlevarALaCarpeta go on to another name.
// Blocks of 1 MiB keep large videos out of memory.
bool mismoContenido(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    if (fa.size() != fb.size()) return false;
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) return false;
    constexpr qint64 Bloque = 1 << 20;
    while (!fa.atEnd()) {
        if (fa.read(Bloque) != fb.read(Bloque)) return false;
    }
    return true;
}

// With "rx" and "png", number 1 gives "rx.png" and number 2 gives "rx (2).png"; an empty suffix
// adds no dot.
QString nombreConNumero(const QString& base, const QString& sufijo, int numero)
{
    const QString punto = sufijo.isEmpty() ? QString() : u'.' + sufijo;
    if (numero == 1) return base + punto;
    return QStringLiteral("%1 (%2)%3").arg(base).arg(numero).arg(punto);
}

void cancelarSinError(TTabla& t)
{
    try {
        if (t.EnEdicion()) t.Cancelar();
    } catch (const ErrorDeBaseDeDatos&) {
    }
}

// The table must already be in edit or insert state; the callers see to that and to posting.
void asignar(const TModulo& modulo, TTabla& t, const TImagen& i)
{
    using namespace Campos::Imagenes;
    t.Campo(Fecha).AsignarFecha(i.fecha);
    t.Campo(Archivo).AsignarTexto(ArchivoAGuardar(modulo.CarpetaDelPrograma(), i.archivo, i.tipo));
    t.Campo(Tipo).AsignarEntero(int(i.tipo));
    t.Campo(Descripcion).AsignarTexto(i.descripcion);
}

} // namespace

// The program folder must end in a separator, since the names are simply joined: "/practica/"
// gives "/practica/Imagenes/".
QString CarpetaDeMedios(const QString& carpetaDelPrograma, TTipoDeImagen tipo)
{
    return carpetaDelPrograma +
           (tipo == TTipoDeImagen::Video ? QStringLiteral("Videos/") : QStringLiteral("Imagenes/"));
}

bool CrearCarpetaDeMedios(const QString& carpetaDelPrograma, TTipoDeImagen tipo)
{
    return Carpetas::Crear(CarpetaDeMedios(carpetaDelPrograma, tipo));
}

QString ArchivoAGuardar(const QString& carpetaDelPrograma, const QString& archivo,
                        TTipoDeImagen tipo)
{
    const QFileInfo info(archivo);
    // Paths are compared as cleaned text, without resolving links. For a photo,
    // "/practica/Imagenes/rx.png" is kept as "rx.png"; the same path given as a video, or a file
    // in a subfolder, keeps its full path.
    const QString carpeta = QDir::cleanPath(CarpetaDeMedios(carpetaDelPrograma, tipo));
    if (info.isAbsolute() && QDir::cleanPath(info.absolutePath()) == carpeta)
        return info.fileName();
    return archivo;
}

QString UbicarArchivo(const QString& carpetaDelPrograma, const QString& guardado,
                      TTipoDeImagen tipo)
{
    const TTipoDeImagen otro =
        tipo == TTipoDeImagen::Video ? TTipoDeImagen::Foto : TTipoDeImagen::Video;
    const QString propia = CarpetaDeMedios(carpetaDelPrograma, tipo);
    if (guardado.isEmpty()) return guardado;
    // The folder of the row's kind wins; the other one is used only when it alone has the file.
    // With neither, the path in the kind's own folder is returned although nothing is there.
    if (QDir::isRelativePath(guardado) && !guardado.contains(u'\\')) {
        if (!QFileInfo::exists(propia + guardado) &&
            QFileInfo::exists(CarpetaDeMedios(carpetaDelPrograma, otro) + guardado))
            return CarpetaDeMedios(carpetaDelPrograma, otro) + guardado;
        return propia + guardado;
    }
    if (QFileInfo::exists(guardado)) return guardado;
    // The path another program folder (or another system, with its own
    // separators) gave the file.
    const QStringList partes = QString(guardado).replace(u'\\', u'/').split(u'/');
    // "C:\Vieja\Imagenes\rx.png" gives the name "rx.png" and the folder "Imagenes", whatever the
    // system running now. With too few parts, value() gives an empty text and the path is returned
    // unchanged.
    const QString nombre = partes.value(partes.size() - 1);
    const QString carpeta = partes.value(partes.size() - 2);
    const bool deMedios = carpeta.compare(QLatin1String("Imagenes"), Qt::CaseInsensitive) == 0 ||
                          carpeta.compare(QLatin1String("Videos"), Qt::CaseInsensitive) == 0;
    if (!deMedios || nombre.isEmpty()) return guardado;
    for (TTipoDeImagen t : {tipo, otro})
        if (const QString aca = CarpetaDeMedios(carpetaDelPrograma, t) + nombre;
            QFileInfo::exists(aca))
            return aca;
    return guardado;
}

TImagen ImagenActual(const TModulo& modulo)
{
    using namespace Campos::Imagenes;
    const TTabla& t = *modulo.tImagenes;
    // A stored number other than Video's is read as a photo.
    const TTipoDeImagen tipo = t.Campo(Tipo).ComoEntero() == int(TTipoDeImagen::Video)
                                   ? TTipoDeImagen::Video
                                   : TTipoDeImagen::Foto;
    return {t.Campo(Fecha).ComoFecha(),
            UbicarArchivo(modulo.CarpetaDelPrograma(), t.Campo(Archivo).ComoTexto(), tipo), tipo,
            t.Campo(Descripcion).ComoTexto()};
}

QString LlevarALaCarpeta(const QString& archivo, const QString& carpeta)
{
    const QFileInfo origen(archivo);
    // exists() follows links, so a link to a missing file is let through here to get the message
    // about links below.
    if (!origen.exists() && !origen.isSymLink())
        throw ErrorDeArchivo(QStringLiteral("No se encuentra el archivo %1").arg(archivo));
    // Only a file of its own is taken in. A link is refused, naming where it
    // points, so the user may choose that file itself: anyone who may write
    // where the link lies could point it at a file only this user may read.
    if (origen.isSymLink())
        throw ErrorDeArchivo(
            QStringLiteral("No se puede agregar %1: es un enlace simbólico. Elija el archivo al "
                           "que apunta: %2")
                .arg(archivo, QDir::toNativeSeparators(origen.symLinkTarget())));
    if (const QString motivo = ArchivosCompletos::NoEsArchivoComun(archivo); !motivo.isEmpty())
        throw ErrorDeArchivo(QStringLiteral("No se puede agregar %1: %2").arg(archivo, motivo));
    const QString destino = QDir(carpeta).absolutePath() + u'/';
    // A folder not made yet has an empty canonical path and matches nothing, so the copy goes
    // ahead.
    if (origen.canonicalPath() == QFileInfo(destino).canonicalFilePath() &&
        origen.absoluteFilePath().size() <= LargoDeArchivo)
        return origen.absoluteFilePath();
    if (!Carpetas::Crear(destino))
        throw ErrorDeArchivo(QStringLiteral("No se puede crear la carpeta %1").arg(destino));

    QString base = origen.completeBaseName();
    QString sufijo = origen.suffix();
    // The room left for name, dot and suffix once the folder and the longest number, " (999)", are
    // counted. A folder path of 40 characters leaves 250 - 40 - 6 = 204, so a "png" file keeps at
    // most 200 characters of its base name, and 40 + 200 + 6 + 4 fills the field exactly.
    const int lugar = LargoDeArchivo - int(destino.size()) - RoomForNumber;
    if (lugar < int(sufijo.size()) + 2)
        throw ErrorDeArchivo(
            QStringLiteral("La ruta de la carpeta %1 es demasiado larga").arg(destino));
    if (sufijo.size() > 10) {
        // Not an extension: a dot inside a long name.
        sufijo.clear();
        base = origen.fileName();
    }
    if (base.size() + sufijo.size() + 1 > lugar) base.truncate(lugar - int(sufijo.size()) - 1);
    // A file named just ".png" has no base name and becomes "archivo.png".
    if (base.isEmpty()) base = QStringLiteral("archivo");

    Temporales::QuitarRestos(destino);
    for (int numero = 1; numero < 1000; ++numero) {
        const QString candidato = destino + nombreConNumero(base, sufijo, numero);
        // A link to a missing file does not exist for exists(), yet its name is taken.
        if (QFileInfo::exists(candidato) || QFileInfo(candidato).isSymLink()) {
            if (ArchivosCompletos::NoEsArchivoComun(candidato).isEmpty() &&
                mismoContenido(archivo, candidato))
                return candidato;
            continue;
        }
        // Written whole under a temporary name, then given its name only if
        // it is still free: another copy of the program may take it meanwhile.
        ArchivosCompletos::TArchivoNuevo copia(candidato);
        if (copia.Copiar(archivo) && copia.AsentarSiNoExiste()) return candidato;
        // No reason given means that the name was taken between the check and the rename: the
        // newcomer is used if its contents are the same, else the next number is tried.
        if (!copia.Motivo().isEmpty())
            throw ErrorDeArchivo(
                QStringLiteral("No se puede copiar el archivo %1 a la carpeta %2: %3")
                    .arg(archivo, destino, copia.Motivo()));
        if (mismoContenido(archivo, candidato)) return candidato;
    }
    throw ErrorDeArchivo(
        QStringLiteral("No se puede copiar el archivo %1 a la carpeta %2").arg(archivo, destino));
}

int AgregarImagen(TModulo& modulo, const TImagen& imagen)
{
    TTabla& t = *modulo.tImagenes;
    // Checked before a record number is drawn, so a missing patient uses none up.
    if (!modulo.tPacientes->TieneFila())
        throw ErrorDeBaseDeDatos(QStringLiteral("No hay un paciente"));
    const int paciente = modulo.tPacientes->Campo(Campos::Pacientes::Control).ComoEntero();
    const int numero = SiguienteControl(*modulo.tControl, TipoDeNumero::Control);
    // A description being edited that cannot be stored stays in edit.
    t.AgregarYGrabar([&] {
        t.Campo(Campos::Imagenes::Control).AsignarEntero(numero);
        t.Campo(Campos::Imagenes::ControlPaciente).AsignarEntero(paciente);
        asignar(modulo, t, imagen);
    });
    return numero;
}

void ModificarImagen(TModulo& modulo, const TImagen& imagen)
{
    TTabla& imagenes = *modulo.tImagenes;
    // Outside the try block: when the edit cannot start, there is nothing to cancel.
    imagenes.Editar();
    try {
        asignar(modulo, imagenes, imagen);
        imagenes.Grabar();
    } catch (const ErrorDeBaseDeDatos& e) {
        // Kept in edit, held, for a later try; a row another copy took or
        // removed is let go.
        if (!GrabacionReintentable(e)) cancelarSinError(imagenes);
        throw;
    } catch (...) {
        cancelarSinError(imagenes);
        throw;
    }
}
