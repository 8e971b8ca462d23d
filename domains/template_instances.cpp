// The array, external and virtual instances over the domain and section types,
// exported for models outside the library. The headers declare them (with the
// export attribute), so no other translation unit makes its own copy.
#include "domains/angle_domain.h"
#include "domains/length_domain.h"

// The attribute is already on the declarations; GCC warns that it repeats.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
template class QXLIB_API QX_ARRAY_I<QX_SECTIONDATAMODEL, QX_SECTIONDATAMODEL>;
template class QXLIB_API QX_External<QX_SECTIONDATAMODEL>;
template class QXLIB_API QX_Virtual<QX_SECTIONDATAMODEL>;
template class QXLIB_API QX_External<QX_ARRAY_I<QX_SECTIONDATAMODEL, QX_SECTIONDATAMODEL>>;
template class QXLIB_API QX_Virtual<QX_ARRAY_I<QX_SECTIONDATAMODEL, QX_SECTIONDATAMODEL>>;
template class QXLIB_API QX_External<QX_DOMAIN>;
template class QXLIB_API QX_Virtual<QX_DOMAIN>;
template class QXLIB_API QX_External<QX_LENGTHDOMAIN>;
template class QXLIB_API QX_Virtual<QX_LENGTHDOMAIN>;
template class QXLIB_API QX_External<QX_ANGLEDOMAIN>;
template class QXLIB_API QX_Virtual<QX_ANGLEDOMAIN>;
#pragma GCC diagnostic pop
