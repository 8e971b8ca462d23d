// A domain over an angle: a QX_DOMAIN in everything it computes, with its own
// type identity.
#pragma once

#include "qxbase/domains/domain.h"

QX_DECLARE_EXPORTS(ANGLEDOMAIN)

class QXLIB_API QX_ANGLEDOMAIN : public qx::TypeFrame<QX_ANGLEDOMAIN, QX_DOMAIN> {
 public:
  explicit QX_ANGLEDOMAIN(bool construct = true);
  ~QX_ANGLEDOMAIN() override;
  QX_ANGLEDOMAIN& operator=(const QX_ANGLEDOMAIN& other);
  static const char* QX_ContainerId();
  void Construct();
};

extern template class QX_External<QX_ANGLEDOMAIN>;
extern template class QX_Virtual<QX_ANGLEDOMAIN>;
