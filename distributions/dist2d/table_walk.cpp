// Stands in for the 2-D equation table until it is written: no group has
// instances yet.
#include "distributions/dist2d/distribution2d.h"

template <class Renderer>
void QX_DISTRIBUTION2D::WalkGroup(int, Renderer&) {}

template void QX_DISTRIBUTION2D::WalkGroup(int, qx::SetUpRenderer&);
template void QX_DISTRIBUTION2D::WalkGroup(int, qx::PatternRenderer&);
template void QX_DISTRIBUTION2D::WalkGroup(int, qx::ResidualRenderer&);
template void QX_DISTRIBUTION2D::WalkGroup(int, qx::JacobianRenderer&);
