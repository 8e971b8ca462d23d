// The 2-D equation table, walked by the four equation operations.
#include "qxbase/distributions/dist2d/table.h"

// Forwards to the 2-D table's walk, with Layout naming the domains, orders and INTEGRALS that the
// walk reads.
template <class Renderer>
void QX_DISTRIBUTION2D::WalkGroup(int group, Renderer& renderer) {
  qx::dist2d::Table::WalkGroup<qx::dist2d::Layout>(*this, group, renderer);
}

// Explicit instantiations for the four renderers of the equation frame.
template void QX_DISTRIBUTION2D::WalkGroup(int, qx::SetUpRenderer&);
template void QX_DISTRIBUTION2D::WalkGroup(int, qx::PatternRenderer&);
template void QX_DISTRIBUTION2D::WalkGroup(int, qx::ResidualRenderer&);
template void QX_DISTRIBUTION2D::WalkGroup(int, qx::JacobianRenderer&);
