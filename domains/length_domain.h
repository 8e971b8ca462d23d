// A domain that differs from QX_DOMAIN only by its type identity.
#pragma once

#include "qxbase/domains/domain.h"

QX_DECLARE_EXPORTS(LENGTHDOMAIN)

class QXLIB_API QX_LENGTHDOMAIN : public qx::TypeFrame<QX_LENGTHDOMAIN, QX_DOMAIN> {
 public:
  explicit QX_LENGTHDOMAIN(bool construct = true);
  ~QX_LENGTHDOMAIN() override;
  QX_LENGTHDOMAIN& operator=(const QX_LENGTHDOMAIN& other);
  static const char* QX_ContainerId();
  void Construct();
};

extern template class QX_External<QX_LENGTHDOMAIN>;
extern template class QX_Virtual<QX_LENGTHDOMAIN>;
