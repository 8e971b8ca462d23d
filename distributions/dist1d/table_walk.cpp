// The 1-D equation table, walked by the four equation operations.
#include "qxbase/distributions/dist1d/table.h"

// Forwards one group walk to the 1-D table, with Layout naming the members it reads; the four
// instantiations below cover the equation frame's renderers.
template <class Renderer>
void QX_DISTRIBUTION1D::WalkGroup(int group, Renderer& renderer) {
  qx::dist1d::Table::WalkGroup<qx::dist1d::Layout>(*this, group, renderer);
}

template void QX_DISTRIBUTION1D::WalkGroup(int, qx::SetUpRenderer&);
template void QX_DISTRIBUTION1D::WalkGroup(int, qx::PatternRenderer&);
template void QX_DISTRIBUTION1D::WalkGroup(int, qx::ResidualRenderer&);
template void QX_DISTRIBUTION1D::WalkGroup(int, qx::JacobianRenderer&);
