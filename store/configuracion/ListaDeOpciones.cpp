/*
 * Reads and writes pick lists as text files of one item per line, and supplies the starting texts
 * for lists that have no file yet. Both loaders go through LeerLista, which reads the bytes,
 * decodes them and splits them with PartirItems; they differ only in what a failure becomes, an
 * exception or an empty list. GuardarLista and CrearListasFaltantes both build their bytes with
 * BytesDeLista, so a saved list and a freshly made one have the same format.
 */
#include "ListaDeOpciones.h"

#include "ArchivoIni.h"
#include "ArchivosCompletos.h"
#include "Carpetas.h"
#include "ErrorDeArchivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// inicio marks where the current line begins. "A\r\nB\n\nC" gives A, B, an empty item and C.
QStringList PartirItems(const QString& texto)
{
    QStringList items;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        items.append(texto.mid(inicio, i - inicio));
        // The LF of a CR LF pair is skipped here; otherwise it would end a second, empty line
        // after the item.
        if (c == QLatin1Char('\r') && i + 1 < texto.size() && texto.at(i + 1) == QLatin1Char('\n'))
            ++i;
        inicio = i + 1;
    }
    if (inicio < texto.size()) items.append(texto.mid(inicio));
    return items;
}

bool LeerLista(const QString& ruta, QStringList& items)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = archivo.readAll();
    // readAll gives no sign of its own when a read breaks off, so the error state is checked
    // before a partial list can pass for the whole one.
    if (archivo.error() != QFileDevice::NoError) return false;
    items = PartirItems(DecodificarArchivo(bytes).texto);
    return true;
}

QByteArray BytesDeLista(const QString& ruta, const QStringList& items)
{
    QString texto;
    for (const QString& item : items)
        texto += item + QStringLiteral("\r\n");
    return CodificarArchivo(ruta, texto, items);
}

} // namespace

QStringList CargarLista(const QString& ruta)
{
    QStringList items;
    if (!LeerLista(ruta, items))
        throw ErrorDeArchivo(
            QStringLiteral("No se puede abrir el archivo %1").arg(QDir::toNativeSeparators(ruta)));
    return items;
}

QStringList CargarListaSinError(const QString& ruta)
{
    QStringList items;
    // The result can be ignored because LeerLista fills items only on success, so a failure leaves
    // it empty.
    LeerLista(ruta, items);
    return items;
}

void GuardarLista(const QString& ruta, const QStringList& items)
{
    ArchivosCompletos::Grabar(ruta, BytesDeLista(ruta, items));
}

QStringList OpcionesIniciales(int indice)
{
    switch (indice) {
    case ListaDirecciones:
        return {QStringLiteral("Particular"), QStringLiteral("Laboral"),
                QStringLiteral("Consultorio"), QStringLiteral("Fiscal"), QStringLiteral("Postal")};
    case ListaComunicaciones:
        return {QStringLiteral("Teléfono"), QStringLiteral("Celular"), QStringLiteral("Fax"),
                QStringLiteral("Correo electrónico"), QStringLiteral("Página web")};
    case ListaDetallesDeComunicaciones:
        return {QStringLiteral("Particular"), QStringLiteral("Laboral"), QStringLiteral("Mensajes"),
                QStringLiteral("Familiar"), QStringLiteral("Urgencias")};
    case ListaTiposDeDocumento:
        return {QStringLiteral("DNI"), QStringLiteral("LE"), QStringLiteral("LC"),
                QStringLiteral("CI"), QStringLiteral("Pasaporte")};
    case ListaEstadoDeTurnos:
        // The first state is the one a new booking takes; "Asistio" is the
        // one the day book colours.
        return {QStringLiteral("Pendiente"), QStringLiteral("Confirmado"),
                QStringLiteral("Asistio"), QStringLiteral("No asistio"),
                QStringLiteral("Cancelado")};
    case ListaEntradasDeCaja:
        return {QStringLiteral("Consulta"), QStringLiteral("Tratamiento"),
                QStringLiteral("Seña de tratamiento"), QStringLiteral("Pago de obra social"),
                QStringLiteral("Otros ingresos")};
    case ListaSalidasDeCaja:
        return {QStringLiteral("Laboratorio"), QStringLiteral("Materiales dentales"),
                QStringLiteral("Proveedores"), QStringLiteral("Alquiler"),
                QStringLiteral("Servicios"),   QStringLiteral("Sueldos"),
                QStringLiteral("Impuestos"),   QStringLiteral("Otros gastos")};
    default:
        return {};
    }
}

QStringList CrearListasFaltantes(const QString& carpetaDelSistema)
{
    QStringList errores;
    for (const DefinicionDeLista& lista : ListasDeOpciones) {
        const QString ruta = carpetaDelSistema + QString::fromUtf8(lista.archivo);
        if (QFileInfo::exists(ruta)) continue;
        // Each list has its own try, so one that cannot be created adds its message and the loop
        // goes on to the next.
        try {
            const QString carpeta = QFileInfo(ruta).absolutePath();
            // The folder must exist before the file can be made in it; a failure here is worded as
            // a failure to write the list itself, with the folder as the reason.
            if (!Carpetas::Crear(carpeta))
                throw ErrorDeArchivo(ArchivosCompletos::MensajeNoSePuedeEscribir(
                    ruta, QStringLiteral("no se puede crear la carpeta %1")
                              .arg(QDir::toNativeSeparators(carpeta))));
            // A list another workstation has just made is not replaced.
            ArchivosCompletos::GrabarNuevo(ruta,
                                           BytesDeLista(ruta, OpcionesIniciales(lista.indice)));
        } catch (const ErrorDeArchivo& error) {
            errores.append(error.mensaje());
        }
    }
    return errores;
}
