// The application module's one exported symbol; the program's entry loads the module and calls it.

#include "app/App.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT int quorvantelisApplication(int argc, char** argv)
{
    return runApplication(argc, argv);
}
