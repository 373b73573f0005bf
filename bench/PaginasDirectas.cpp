/*
 * Reads the professional's row into finished letterhead lines and paints them with QPainter.
 * Positions are given in millimetres; Texto and Regla multiply them by 100, and the painter is
 * expected to carry the scale PixelesPorMm / 100 that PintarEnHoja sets. So x = 10 becomes 1000
 * units and lands near pixel 37.8.
 */
#include "PaginasDirectas.h"

#include "LetrasDeReporte.h"

namespace PaginasDirectas {

TMembrete LeerMembrete(TMotorCrudo& crudo)
{
    TMembrete m;
    TSentenciaCruda p(crudo, QStringLiteral("SELECT \"Profesional\", \"Matricula\", \"Calle\", "
                                            "\"Nro\", \"Telefono\", \"Fax\", \"Email\", \"CP\", "
                                            "\"Localidad\" FROM \"Profesional\" LIMIT 1"));
    // Without a row all the texts stay empty, labels included, and Membrete still draws its title
    // and rules.
    if (p.Paso()) {
        auto t = [&](int i) { return QString::fromUtf8(p.ColumnaTexto(i)); };
        m.profesional = t(0);
        m.matricula = QStringLiteral("Matricula nro.: ") + t(1);
        m.direccion = t(2).trimmed() + QStringLiteral(" nro. ") + t(3).trimmed();
        m.comunicar = QStringLiteral("Tel.: ") + t(4).trimmed() + QStringLiteral(" - Fax: ") +
                      t(5).trimmed() + QStringLiteral(" - Email: ") + t(6).trimmed();
        m.localidad = t(7).trimmed() + QStringLiteral(" - ") + t(8).trimmed();
    }
    return m;
}

void TPintor::Texto(double x, double y, double ancho, double alto, const QFont& letra,
                    Qt::Alignment alineacion, const QString& t, const QColor& fondo)
{
    const QRectF r(x * 100, y * 100, ancho * 100, alto * 100);
    // The background goes first, so an empty text with a valid colour still blanks its box.
    if (fondo.isValid()) p.fillRect(r, fondo);
    if (t.isEmpty()) return;
    p.setFont(letra);
    p.drawText(r, int(alineacion | Qt::AlignTop) | Qt::TextSingleLine, t);
}

void TPintor::Regla(double x1, double y1, double x2, double y2, double grosor)
{
    p.setPen(QPen(Qt::black, grosor * 100, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QLineF(x1 * 100, y1 * 100, x2 * 100, y2 * 100));
    // Text is drawn with the current pen, so the rule's thick one must not stay set.
    p.setPen(Qt::black);
}

void TPintor::Membrete(const TMembrete& m)
{
    using LetrasDeReporte::Arial;
    using LetrasDeReporte::Estilo;
    p.setPen(Qt::black);
    Texto(10, 11.1, 190, 5.8, Arial(10, Estilo::NegritaCursiva), Qt::AlignHCenter,
          QStringLiteral("Consultorio Odontológico"));
    Texto(10, 15.3, 190, 8.7, Arial(20, Estilo::NegritaCursiva), Qt::AlignHCenter, m.profesional);
    Texto(10, 23.2, 190, 5, Arial(10, Estilo::NegritaCursiva), Qt::AlignHCenter, m.matricula);
    Regla(10, 28.3, 200, 28.3, 0.4);
    Regla(10, 271.5, 200, 271.5, 0.2);
    Texto(10, 272.2, 190, 5, Arial(11, Estilo::NegritaCursiva), Qt::AlignHCenter, m.direccion,
          Qt::white);
    Texto(10, 277, 190, 5, Arial(8, Estilo::NegritaCursiva), Qt::AlignHCenter, m.comunicar,
          Qt::white);
    Texto(10, 280.9, 190, 5, Arial(8, Estilo::NegritaCursiva), Qt::AlignHCenter, m.localidad,
          Qt::white);
}

QImage Hoja()
{
    // The product is rounded to whole pixels: 793.7 by 1122.5 gives 794 by 1123. A new QImage has
    // undefined contents until it is filled.
    QImage imagen(QSize(210, 297) * PixelesPorMm, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    return imagen;
}

} // namespace PaginasDirectas
