// The grid model and the field links over a real store.
#include "BaseSqlite.h"
#include "CajaDeMensajes.h"
#include "DataSource.h"
#include "EnlaceDeCampo.h"
#include "ModeloDeDataSet.h"
#include "Operador.h"
#include "Practica.h"
#include "Tabla.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

class PruebaModelo : public QObject
{
    Q_OBJECT

    QTemporaryDir carpeta_;
    std::unique_ptr<TBaseSqlite> base_;
    TOperadorAutomatico operador_;

    void sembrar(int cantidad)
    {
        TTransaccion t(*base_);
        const QStringList apellidos{"Pérez", "perez", "Núñez", "Nuñez",
                                    "Gómez", "Ñandú", "Ortiz", "Álvarez"};
        const DefTabla& def = Definiciones::Tabla("Pacientes");
        for (int i = 0; i < cantidad; ++i) {
            QVector<QVariant> v(def.almacenados().size());
            v[0] = i + 1;
            v[1] = apellidos[i % apellidos.size()];
            v[2] = QStringLiteral("Nombre %1").arg(QRandomGenerator::global()->bounded(50));
            v[7] = -1;
            base_->InsertarFila(def, v);
        }
        t.Confirmar();
    }

private slots:
    void initTestCase()
    {
        TOperador::Instalar(&operador_);
        base_ =
            std::make_unique<TBaseSqlite>(carpeta_.filePath("Datos/Prelvo.db"), carpeta_.path());
        Practica::CrearPracticaVacia(*base_, "Dra. Prueba", "MP 1");
        sembrar(1500);
    }
    void cleanupTestCase() { TOperador::Instalar(nullptr); }

    // Every grid row, read in any order, is the row the dataset reaches by moving.
    void filasEnCualquierOrdenComoAlRecorrer()
    {
        TTabla t(*base_, "Pacientes.DB");
        t.Abrir();
        QVector<qint64> recorrido;
        for (t.Primero(); !t.FinDeDatos(); t.Siguiente())
            recorrido << t.FilaActual().id;
        t.Primero();
        TModeloDeDataSet modelo(&t, {"Paciente", "Apellido"});
        QCOMPARE(modelo.rowCount(), recorrido.size());
        QList<int> filas{1499, 0, 750, 749, 751, 10, 1400, 3};
        for (int i = 0; i < 40; ++i)
            filas << QRandomGenerator::global()->bounded(1500);
        for (int f : filas) {
            const Fila* leida = modelo.FilaEn(f);
            QVERIFY2(leida, qPrintable(QString::number(f)));
            QCOMPARE(leida->id, recorrido[f]);
        }
        QCOMPARE(modelo.data(modelo.index(0, 0)).toString(), t.Campo("Paciente").ComoTexto());
    }

    // A click makes the row current; moving the dataset moves the grid's row.
    void sigueLaFilaActual()
    {
        TTabla t(*base_, "Pacientes.DB");
        t.Abrir();
        TModeloDeDataSet modelo(&t, {"Apellido"});
        QSignalSpy cambio(&modelo, &TModeloDeDataSet::FilaActualCambiada);
        modelo.IrAFila(900);
        QCOMPARE(t.FilaActual().id, modelo.FilaEn(900)->id);
        QCOMPARE(modelo.FilaActual(), 900);
        t.Siguiente();
        QCOMPARE(modelo.FilaActual(), 901);
        QVERIFY(cambio.count() >= 2);
    }

    // A post changes the visible rows: the grid reads them again.
    void releeAlGrabar()
    {
        TTabla t(*base_, "Pacientes.DB");
        t.Abrir();
        TModeloDeDataSet modelo(&t, {"Apellido"});
        QSignalSpy reinicio(&modelo, &QAbstractItemModel::modelReset);
        const int antes = modelo.rowCount();
        t.AgregarConValores({999999, "Aaron", "Zeta"});
        QCOMPARE(reinicio.count(), 1);
        QCOMPARE(modelo.rowCount(), antes + 1);
        QCOMPARE(modelo.data(modelo.index(modelo.FilaActual(), 0)).toString(), QString("Aaron"));
        t.Eliminar();
        QCOMPARE(modelo.rowCount(), antes);
    }

    // Typing puts the row into edit state and the field takes the text at once;
    // the box takes no more than the field holds.
    void enlaceEscribeEnElCampo()
    {
        TTabla t(*base_, "Pacientes.DB");
        t.Abrir();
        TDataSource d(&t, "dPacientes");
        QLineEdit caja;
        TEnlaceDeCampo enlace(&caja, &d, "Apellido");
        QCOMPARE(caja.text(), t.Campo("Apellido").ComoTexto());
        QCOMPARE(caja.maxLength(), 25);
        caja.selectAll();
        QTest::keyClicks(&caja, "Zapata");
        QCOMPARE(t.Estado(), EstadoDataSet::Edicion);
        QCOMPARE(t.Campo("Apellido").ComoTexto(), QString("Zapata"));
        t.Cancelar();
        QCOMPARE(caja.text(), t.Campo("Apellido").ComoTexto());
        t.Siguiente();
        QCOMPARE(caja.text(), t.Campo("Apellido").ComoTexto());
    }

    // A drop-down box over a pick list bound to a field: the field takes
    // what is typed, never an item the text looks like.
    void enlaceDeCajaDeOpciones()
    {
        TTabla t(*base_, "Pacientes.DB");
        t.Abrir();
        TDataSource d(&t, "dPacientes");
        QComboBox caja;
        caja.addItems({"Documento Nacional de Identidad", "documento extranjero", "Pasaporte"});
        TEnlaceDeCampo enlace(&caja, &d, "TipoDeDocumento");
        for (const char* texto : {"Doc", "pasaporte", "documento"}) {
            caja.lineEdit()->selectAll();
            QTest::keyClicks(caja.lineEdit(), texto);
            QTest::keyClick(caja.lineEdit(), Qt::Key_Return);
            QCOMPARE(t.Campo("TipoDeDocumento").ComoTexto(), QString(texto));
            QCOMPARE(caja.currentText(), QString(texto));
        }
        t.Cancelar();
    }

    // A row another dataset holds: the edit is refused, the error shown, the box restored.
    void enlaceConFilaBloqueada()
    {
        TTabla t(*base_, "Pacientes.DB");
        TTabla otra(*base_, "Pacientes.DB");
        t.Abrir();
        otra.Abrir();
        otra.Editar();
        TDataSource d(&t, "dPacientes");
        QLineEdit caja;
        TEnlaceDeCampo enlace(&caja, &d, "Apellido");
        const QString original = caja.text();
        operador_.errores.clear();
        QTest::keyClicks(&caja, "X");
        QCOMPARE(t.Estado(), EstadoDataSet::Consulta);
        QCOMPARE(operador_.errores.size(), 1);
        QVERIFY(operador_.errores.first().contains("usado por otro usuario"));
        QCOMPARE(caja.text(), original);
        otra.Cancelar();
    }
};

QTEST_MAIN(PruebaModelo)
#include "test_modelodedataset.moc"
