#include "domains/angle_domain.h"

QX_ANGLEDOMAIN::QX_ANGLEDOMAIN(bool construct) {
  if (construct) Construct();
}

void QX_ANGLEDOMAIN::Construct() { QX_DOMAIN::Construct(); }

QX_EXPORT_TYPE(ANGLEDOMAIN)
