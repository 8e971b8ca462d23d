// The global structure reference over the generic structure, exported for
// models outside the library.
#include "qxbase/framework/global_structure_ref.h"

#include "qxbase/types/generic_types.h"

template class QX_GLOBALSTRUCTUREREFNAME<QX_GENERICSTRUCTURE>;
