// The array, external and virtual instances over the domain and section types,
// exported for models outside the library. The headers declare them (with the
// export attribute of the templates), so no other translation unit makes its
// own copy.
#include "qxbase/domains/angle_domain.h"
#include "qxbase/domains/length_domain.h"

template class QX_ARRAY_I<QX_SECTIONDATAMODEL, QX_SECTIONDATAMODEL>;
template class QX_External<QX_SECTIONDATAMODEL>;
template class QX_Virtual<QX_SECTIONDATAMODEL>;
template class QX_External<QX_ARRAY_I<QX_SECTIONDATAMODEL, QX_SECTIONDATAMODEL>>;
template class QX_Virtual<QX_ARRAY_I<QX_SECTIONDATAMODEL, QX_SECTIONDATAMODEL>>;
template class QX_External<QX_DOMAIN>;
template class QX_Virtual<QX_DOMAIN>;
template class QX_External<QX_LENGTHDOMAIN>;
template class QX_Virtual<QX_LENGTHDOMAIN>;
template class QX_External<QX_ANGLEDOMAIN>;
template class QX_Virtual<QX_ANGLEDOMAIN>;
