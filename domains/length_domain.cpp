#include "domains/length_domain.h"

QX_LENGTHDOMAIN::QX_LENGTHDOMAIN(bool construct) {
  if (construct) Construct();
}

void QX_LENGTHDOMAIN::Construct() { QX_DOMAIN::Construct(); }

QX_EXPORT_TYPE(LENGTHDOMAIN)
