// Each constructor builds its host base without attributes and initialises
// them itself, once its own defaults are in place.
#include "qxbase/types/parameter_types.h"

// The base is built with its flag false because, while the base is being constructed, any virtual
// default it consulted would be the base's own and not this type's override. In this body the call
// resolves against QX_DefaultPHYSICALQUANTITY here. With construct false nothing is initialised,
// and that call is left to the caller.
QX_ANGLEPARAMETER::QX_ANGLEPARAMETER(bool construct) : QX_REALPARAMETER(false) {
  if (construct) InitializeSystemAttributes();
}
QX_ANGLEPARAMETER::~QX_ANGLEPARAMETER() = default;
// The type has no fields of its own, so the defaulted assignment copies just the real-parameter
// base.
QX_ANGLEPARAMETER& QX_ANGLEPARAMETER::operator=(const QX_ANGLEPARAMETER& other) = default;
QX_ANGLEPARAMETER& QX_ANGLEPARAMETER::operator*() { return *this; }
// Both real types answer 0 for column and row, while the integer and string types keep their
// bases' answers.
int QX_ANGLEPARAMETER::QX_PQCol() const { return 0; }
int QX_ANGLEPARAMETER::QX_PQRow() const { return 0; }

QX_LENGTHPARAMETER::QX_LENGTHPARAMETER(bool construct) : QX_REALPARAMETER(false) {
  if (construct) InitializeSystemAttributes();
}
QX_LENGTHPARAMETER::~QX_LENGTHPARAMETER() = default;
QX_LENGTHPARAMETER& QX_LENGTHPARAMETER::operator=(const QX_LENGTHPARAMETER& other) = default;
QX_LENGTHPARAMETER& QX_LENGTHPARAMETER::operator*() { return *this; }
int QX_LENGTHPARAMETER::QX_PQCol() const { return 0; }
int QX_LENGTHPARAMETER::QX_PQRow() const { return 0; }

// The same pattern applies over the integer base, and the polypoint type below follows it too.
QX_NUMSECTIONSPARAM::QX_NUMSECTIONSPARAM(bool construct) : QX_INTEGERPARAMETER(false) {
  if (construct) InitializeSystemAttributes();
}
QX_NUMSECTIONSPARAM::~QX_NUMSECTIONSPARAM() = default;
QX_NUMSECTIONSPARAM& QX_NUMSECTIONSPARAM::operator=(const QX_NUMSECTIONSPARAM& other) = default;
QX_NUMSECTIONSPARAM& QX_NUMSECTIONSPARAM::operator*() { return *this; }

QX_POLYPOINTSPARAM::QX_POLYPOINTSPARAM(bool construct) : QX_INTEGERPARAMETER(false) {
  if (construct) InitializeSystemAttributes();
}
QX_POLYPOINTSPARAM::~QX_POLYPOINTSPARAM() = default;
QX_POLYPOINTSPARAM& QX_POLYPOINTSPARAM::operator=(const QX_POLYPOINTSPARAM& other) = default;
QX_POLYPOINTSPARAM& QX_POLYPOINTSPARAM::operator*() { return *this; }

// The string base is likewise built bare, so the attributes are initialised against this type's
// own default value and valid set.
QX_DISCRETIZATIONMETHODPARAM::QX_DISCRETIZATIONMETHODPARAM(bool construct) : QX_STRINGPARAMETER(false) {
  if (construct) InitializeSystemAttributes();
}
QX_DISCRETIZATIONMETHODPARAM::~QX_DISCRETIZATIONMETHODPARAM() = default;
QX_DISCRETIZATIONMETHODPARAM& QX_DISCRETIZATIONMETHODPARAM::operator=(const QX_DISCRETIZATIONMETHODPARAM& other) = default;
QX_DISCRETIZATIONMETHODPARAM& QX_DISCRETIZATIONMETHODPARAM::operator*() { return *this; }

// There is one external reference and one virtual property per type, ten in all, pairing with the
// extern declarations in the header.
template class QX_External<QX_ANGLEPARAMETER>;
template class QX_Virtual<QX_ANGLEPARAMETER>;
template class QX_External<QX_LENGTHPARAMETER>;
template class QX_Virtual<QX_LENGTHPARAMETER>;
template class QX_External<QX_NUMSECTIONSPARAM>;
template class QX_Virtual<QX_NUMSECTIONSPARAM>;
template class QX_External<QX_POLYPOINTSPARAM>;
template class QX_Virtual<QX_POLYPOINTSPARAM>;
template class QX_External<QX_DISCRETIZATIONMETHODPARAM>;
template class QX_Virtual<QX_DISCRETIZATIONMETHODPARAM>;
