// Placeholder walk until the 3-D equation table lands: no group has instances.
#include "distributions/dist3d/distribution3d.h"

template <class Renderer>
void QX_DISTRIBUTION3D::WalkGroup(int, Renderer&) {}

template void QX_DISTRIBUTION3D::WalkGroup(int, qx::SetUpRenderer&);
template void QX_DISTRIBUTION3D::WalkGroup(int, qx::PatternRenderer&);
template void QX_DISTRIBUTION3D::WalkGroup(int, qx::ResidualRenderer&);
template void QX_DISTRIBUTION3D::WalkGroup(int, qx::JacobianRenderer&);
