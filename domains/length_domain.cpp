/*
 * Gives QX_LENGTHDOMAIN construction, copying and a container id; it declares nothing beyond
 * QX_DOMAIN's properties, so its layout and assignments are the base domain's.
 */
#include "qxbase/domains/length_domain.h"

template class qx::TypeFrame<QX_LENGTHDOMAIN, QX_DOMAIN>;

QX_LENGTHDOMAIN::QX_LENGTHDOMAIN(bool construct) {
  if (construct) Construct();
}
QX_LENGTHDOMAIN::~QX_LENGTHDOMAIN() = default;
QX_LENGTHDOMAIN& QX_LENGTHDOMAIN::operator=(const QX_LENGTHDOMAIN& other) = default;
const char* QX_LENGTHDOMAIN::QX_ContainerId() { return "Model LENGTHDOMAIN\t2006.5"; }

void QX_LENGTHDOMAIN::Construct() { QX_DOMAIN::Construct(); }

QX_EXPORT_TYPE(LENGTHDOMAIN)
