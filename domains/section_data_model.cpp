/*
 * Declares each property of one domain section under its host name, after the generic model's own,
 * so the domain's node layout can assign location, spacing, node count, base, elements and
 * interior set per section.
 */
#include "qxbase/domains/section_data_model.h"

#include "qxbase/framework/declare.h"

template class qx::TypeFrame<QX_SECTIONDATAMODEL, QX_GENERICMODEL>;

QX_SECTIONDATAMODEL::QX_SECTIONDATAMODEL(bool construct) {
  if (construct) Construct();
}
QX_SECTIONDATAMODEL::~QX_SECTIONDATAMODEL() = default;
QX_SECTIONDATAMODEL& QX_SECTIONDATAMODEL::operator=(const QX_SECTIONDATAMODEL& other) = default;
const char* QX_SECTIONDATAMODEL::QX_ContainerId() { return "Model SECTIONDATAMODEL\t2006.5"; }

void QX_SECTIONDATAMODEL::Construct() {
  QX_GENERICMODEL::Construct();
  qx::Declare(*this, MINNODECOUNT, "MINNODECOUNT");
  qx::Declare(*this, LOCATION, "LOCATION", "Absolute location of LH boundary of this section");
  qx::Declare(*this, SPACINGPREFERENCE, "SPACINGPREFERENCE", "Preferred spacing between nodes in this section");
  qx::Declare(*this, SPACINGUSED, "SPACINGUSED", "Actual spacing used between nodes in this section");
  qx::Declare(*this, LENGTH, "LENGTH");
  qx::Declare(*this, NODECOUNT, "NODECOUNT");
  // BASE is the index of the section's first node: 0 for section 1, else the sum of NODECOUNT over
  // the earlier sections.
  qx::Declare(*this, BASE, "BASE");
  qx::Declare(*this, NUMELEMENTS, "NUMELEMENTS");
  qx::Declare(*this, ELEMENTLENGTH, "ELEMENTLENGTH");
  qx::Declare(*this, INTERIOR, "INTERIOR");
}

QX_EXPORT_TYPE(SECTIONDATAMODEL)
