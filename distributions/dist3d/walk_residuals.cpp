// The 3-D equation table as Residuals walks it.
#include "qxbase/distributions/dist3d/table.h"

template void QX_DISTRIBUTION3D::WalkGroup(int, qx::ResidualRenderer&);
