// What one workstation shows follows what another commits, on both engines,
// with the other as a real process: rows it adds appear and rows it deletes
// go, keeping this one's place; a row being edited here is left alone until
// the edit ends; a write the other rolls back, and this copy's own writes,
// tell nothing.
#include "Campos.h"
#include "Modulo.h"
#include "OperadorDePrueba.h"
#include "PracticaTemporal.h"
#include "ProcesosAuxiliares.h"
#include "SiguienteControl.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// How long another copy's commit may take to show: the goal is under a
// second; the bound is generous for a loaded machine.
constexpr int LlegadaMs = 10000;
// How long nothing must arrive when nothing was committed by another copy.
constexpr int SilencioMs = 1500;

void semilla(TBaseDeDatos& base)
{
    TTabla pacientes(base, QStringLiteral("Pacientes.DB"));
    TTabla control(base, QStringLiteral("Control.DB"));
    pacientes.Abrir();
    for (const char* apellido : {"Alfa", "Delta"})
        pacientes.AgregarConValores(
            {SiguienteControl(control, 1), QString::fromLatin1(apellido), QStringLiteral("Aquí")});
}

QString apellido(TDataSet& d)
{
    return d.Campo(Campos::Pacientes::Apellido).ComoTexto();
}

// One workstation following, another one writing.
struct TDosPuestos
{
    TDosPuestos()
        : practica(semilla), modulo(practica.CrearModulo()),
          otro(QStringLiteral("aux_otro_puesto"), practica.ArgumentosDeCopia())
    {
        modulo->SeguirLosCambiosDeOtrosPuestos();
        pacientes().Primero();
        // The server's listening session connects as the event loop runs.
        QTRY_VERIFY_WITH_TIMEOUT(modulo->Base().SiguiendoCambios(), LlegadaMs);
        if (otro.Leer() != u"LISTO")
            qFatal("la otra copia no empezó: %s", qPrintable(otro.Errores()));
    }
    TTabla& pacientes() { return *modulo->tPacientes; }
    QString pedir(const QString& orden) { return otro.Pedir(orden); }

    TOperadorDePrueba operador;
    TPracticaTemporal practica;
    std::unique_ptr<TModulo> modulo;
    TProcesoAuxiliar otro;
};

} // namespace

class PruebaProcesosSeguimiento : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { PracticaTemporal::AgregarMotores(); }

    void loQueOtroAgregaAparece()
    {
        TDosPuestos p;
        QCOMPARE(p.pacientes().CantidadDeRegistros(), 2);
        QVERIFY(p.pedir(QStringLiteral("agregar Bravo")).startsWith(u"AGREGADO"));
        QVERIFY(p.pedir(QStringLiteral("agregar Charlie")).startsWith(u"AGREGADO"));
        QTRY_COMPARE_WITH_TIMEOUT(p.pacientes().CantidadDeRegistros(), 4, LlegadaMs);
        // The place is kept.
        QCOMPARE(apellido(p.pacientes()), QStringLiteral("Alfa"));
        QStringList todos;
        for (p.pacientes().Primero(); !p.pacientes().FinDeDatos(); p.pacientes().Siguiente())
            todos << apellido(p.pacientes());
        QCOMPARE(todos, (QStringList{"Alfa", "Bravo", "Charlie", "Delta"}));
    }

    void loQueOtroBorraSeVaYElLugarPasaAlVecino()
    {
        TDosPuestos p;
        p.pacientes().Ultimo();
        QCOMPARE(apellido(p.pacientes()), QStringLiteral("Delta"));
        const int delta = p.pacientes().Campo(Campos::Pacientes::Control).ComoEntero();
        QCOMPARE(p.pacientes().CantidadDeRegistros(), 2);
        QSignalSpy fila(&p.pacientes(), &TDataSet::FilaCambiada);
        QCOMPARE(p.pedir(QStringLiteral("borrar %1").arg(delta)), QStringLiteral("BORRADO"));
        QTRY_COMPARE_WITH_TIMEOUT(apellido(p.pacientes()), QStringLiteral("Alfa"), LlegadaMs);
        QCOMPARE(p.pacientes().CantidadDeRegistros(), 1);
        QVERIFY(!fila.isEmpty()); // the screens bound to it follow the new row
    }

    void loQueOtroCambiaSeLee()
    {
        TDosPuestos p;
        const int alfa = p.pacientes().Campo(Campos::Pacientes::Control).ComoEntero();
        QCOMPARE(p.pedir(QStringLiteral("renombrar %1 Alfonsina").arg(alfa)),
                 QStringLiteral("RENOMBRADO"));
        QTRY_COMPARE_WITH_TIMEOUT(apellido(p.pacientes()), QStringLiteral("Alfonsina"), LlegadaMs);
    }

    // What is being typed is not disturbed; the list reads again once the
    // edit ends.
    void unaEdicionNoSeToca()
    {
        TDosPuestos p;
        QSignalSpy seguido(p.modulo->Seguimiento(), &TSeguimientoDeCambios::Seguido);
        p.pacientes().Editar();
        p.pacientes().Campo(Campos::Pacientes::Apellido).AsignarTexto(QStringLiteral("Alfredo"));
        QVERIFY(p.pedir(QStringLiteral("agregar Eco")).startsWith(u"AGREGADO"));
        QTRY_VERIFY_WITH_TIMEOUT(!seguido.isEmpty(), LlegadaMs);
        QCOMPARE(p.pacientes().Estado(), EstadoDataSet::Edicion);
        QCOMPARE(apellido(p.pacientes()), QStringLiteral("Alfredo"));
        p.pacientes().Cancelar();
        QTRY_COMPARE_WITH_TIMEOUT(p.pacientes().CantidadDeRegistros(), 3, LlegadaMs);
        QCOMPARE(apellido(p.pacientes()), QStringLiteral("Alfa"));
    }

    // A rolled-back write and this copy's own writes tell nothing; the next
    // commit of the other copy does.
    void soloLoConfirmadoPorOtroSeAvisa()
    {
        TDosPuestos p;
        QSignalSpy seguido(p.modulo->Seguimiento(), &TSeguimientoDeCambios::Seguido);
        QCOMPARE(p.pedir(QStringLiteral("deshacer Fantasma")), QStringLiteral("DESHECHO"));
        p.pacientes().AgregarConValores(
            {900, QStringLiteral("Propio"), QStringLiteral("De este puesto")});
        QTest::qWait(SilencioMs);
        QCOMPARE(seguido.count(), 0);
        QVERIFY(p.pedir(QStringLiteral("agregar Golf")).startsWith(u"AGREGADO"));
        QTRY_VERIFY_WITH_TIMEOUT(!seguido.isEmpty(), LlegadaMs);
        QTRY_COMPARE_WITH_TIMEOUT(p.pacientes().CantidadDeRegistros(), 4, LlegadaMs);
    }
};

QTEST_GUILESS_MAIN(PruebaProcesosSeguimiento)
#include "test_procesos_seguimiento.moc"
