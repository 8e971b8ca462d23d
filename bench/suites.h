// The benchmark suites, one per distribution: each registers its grids.
#pragma once

namespace bench {

void RegisterDistribution1D();
void RegisterDistribution2D();
void RegisterDistribution3D();

}  // namespace bench
