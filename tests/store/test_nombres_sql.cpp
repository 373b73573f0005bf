// SQL written outside the engines (reports, closings) names tables and
// fields through NombreSql and the constants of the definitions, and runs on
// every engine; the same SQL with plain names is not found on the server,
// which folds them to lower case.
#include "Definiciones.h"
#include "ErrorDeBaseDeDatos.h"
#include "NombresSql.h"
#include "PracticaTemporal.h"

#include <QtTest>

namespace {

// A day's cash totals, as a closing or a report asks for them.
QString SumaDelDia(QString (*nombre)(QLatin1StringView))
{
    using namespace Campos::MovimientosDeCaja;
    return QStringLiteral("SELECT COUNT(*), SUM(%1) FROM %2 WHERE %3 = ?")
        .arg(nombre(Importe), nombre(Tablas::MovimientosDeCaja), nombre(Fecha));
}

QString SinComillas(QLatin1StringView nombre)
{
    return QString(nombre);
}

} // namespace

class PruebaNombresSql : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }

    // Every table and stored field of the definitions, named this way, is
    // found on the engine.
    void todasLasTablasYCampos()
    {
        TPracticaTemporal practica;
        for (const DefTabla& def : Definiciones::Tablas()) {
            QStringList campos;
            for (const DefCampo* c : def.almacenados()) {
                const QByteArray nombre = c->nombre.toLatin1();
                campos << NombreSql(QLatin1StringView(nombre));
            }
            const QByteArray tabla = def.nombre.toLatin1();
            const QString sql = QStringLiteral("SELECT %1 FROM %2")
                                    .arg(campos.join(u", "), NombreSql(QLatin1StringView(tabla)));
            try {
                practica.Base().Leer(sql, {}, [](const TLectorDeFilas&) {});
            } catch (const ErrorDeBaseDeDatos& e) {
                QFAIL(qPrintable(sql + QStringLiteral(": ") + e.mensaje()));
            }
        }
    }

    // A day's cash totals with the names from the constants: the same
    // figures on both engines. Written with the plain names, the server does
    // not find the table.
    void sumaDeCaja()
    {
        TPracticaTemporal practica;
        TBaseDeDatos& base = practica.Base();
        const DefTabla& caja = Definiciones::Tabla(Tablas::MovimientosDeCaja);
        const QDate dia(2031, 5, 2);
        for (const auto& [fecha, importe] :
             {std::pair{dia, 1500.5}, std::pair{dia, -200.25}, std::pair{dia.addDays(1), 7.0}}) {
            QVector<QVariant> fila(caja.almacenados().size());
            fila[caja.indiceCampo(Campos::MovimientosDeCaja::Fecha)] = fecha;
            fila[caja.indiceCampo(Campos::MovimientosDeCaja::Importe)] = importe;
            base.InsertarFila(caja, fila);
        }
        qint64 cantidad = 0;
        double suma = 0;
        base.Leer(SumaDelDia(NombreSql), {dia}, [&](const TLectorDeFilas& q) {
            cantidad = q.Valor(0).toLongLong();
            suma = q.Valor(1).toDouble();
        });
        QCOMPARE(cantidad, 2);
        QCOMPARE(suma, 1300.25);

        bool encontrada = true;
        try {
            base.Leer(SumaDelDia(SinComillas), {dia}, [](const TLectorDeFilas&) {});
        } catch (const ErrorDeBaseDeDatos&) {
            encontrada = false;
        }
        QCOMPARE(encontrada, practica.Motor() == QLatin1String("sqlite"));
    }
};

QTEST_GUILESS_MAIN(PruebaNombresSql)
#include "test_nombres_sql.moc"
