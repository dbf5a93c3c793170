#include "core/Resources.h"
#include <QtGlobal>

// Resources in a static library are dropped by the linker unless something
// references their initialisers: these calls do.
static void initAll()
{
    Q_INIT_RESOURCE(app);
    Q_INIT_RESOURCE(fonts);
    Q_INIT_RESOURCE(licenses);
}

void initTovikResources()
{
    static const bool done = (initAll(), true);
    Q_UNUSED(done);
}
