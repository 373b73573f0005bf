#pragma once

#include <QApplication>

// Shows an error that no handler caught in the standard error box, and goes on.
class TAplicacion : public QApplication
{
public:
    TAplicacion(int& argc, char** argv);
    bool notify(QObject* receptor, QEvent* evento) override;
};

// The whole start of the program: the store behind `Prelvo`, a first
// practice when there is none, the pick lists, then the windows and the data
// module (TPrograma) and the event loop until the main window closes.
// Returns the program's exit code.
int EjecutarPrelvo(TAplicacion& aplicacion);
