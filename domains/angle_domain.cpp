/*
 * Gives QX_ANGLEDOMAIN construction, copying and a container id; Construct only runs QX_DOMAIN's
 * declarations, so its node layout is a plain domain's.
 */
#include "qxbase/domains/angle_domain.h"

template class qx::TypeFrame<QX_ANGLEDOMAIN, QX_DOMAIN>;

QX_ANGLEDOMAIN::QX_ANGLEDOMAIN(bool construct) {
  if (construct) Construct();
}
QX_ANGLEDOMAIN::~QX_ANGLEDOMAIN() = default;
QX_ANGLEDOMAIN& QX_ANGLEDOMAIN::operator=(const QX_ANGLEDOMAIN& other) = default;
const char* QX_ANGLEDOMAIN::QX_ContainerId() { return "Model ANGLEDOMAIN\t2006.5"; }

void QX_ANGLEDOMAIN::Construct() { QX_DOMAIN::Construct(); }

QX_EXPORT_TYPE(ANGLEDOMAIN)
