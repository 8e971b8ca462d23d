// The model and structure types the library exports, with their factories, in
// the order the host program lists them.
#pragma once

#include <vector>

#include "qxbase/distributions/dist1d/distribution1d.h"
#include "qxbase/distributions/dist2d/distribution2d.h"
#include "qxbase/distributions/dist3d/distribution3d.h"
#include "qxbase/domains/angle_domain.h"
#include "qxbase/domains/length_domain.h"
#include "qxbase/types/generic_types.h"
#include "qxbase/types/signal_types.h"

// One exported type: the name the host lists it under, and a function that makes a new instance as
// the common model-type base.
struct CatalogEntry {
  const char* name;
  // A plain function pointer, so each catalog lambda must capture nothing and converts to it
  // implicitly.
  QX_ModelType* (*factory)();
};

inline std::vector<CatalogEntry> TypeCatalog() {
  // Each factory's result is cast up to QX_ModelType, so the entries differ only in which factory
  // they call. The vector is built anew on every call, always in this listed order.
  return {
      {"GENERICMODEL", [] { return static_cast<QX_ModelType*>(GENERICMODELFactory()); }},
      {"GENERICSTREAM", [] { return static_cast<QX_ModelType*>(GENERICSTREAMFactory()); }},
      {"GENERICSTRUCTURE", [] { return static_cast<QX_ModelType*>(GENERICSTRUCTUREFactory()); }},
      {"GENERICCONTROLSIGNAL", [] { return static_cast<QX_ModelType*>(GENERICCONTROLSIGNALFactory()); }},
      {"CONTROLSIGNAL", [] { return static_cast<QX_ModelType*>(CONTROLSIGNALFactory()); }},
      {"GENERICCONNECTION", [] { return static_cast<QX_ModelType*>(GENERICCONNECTIONFactory()); }},
      {"CONNECTION", [] { return static_cast<QX_ModelType*>(CONNECTIONFactory()); }},
      {"DOMAIN", [] { return static_cast<QX_ModelType*>(DOMAINFactory()); }},
      {"LENGTHDOMAIN", [] { return static_cast<QX_ModelType*>(LENGTHDOMAINFactory()); }},
      {"ANGLEDOMAIN", [] { return static_cast<QX_ModelType*>(ANGLEDOMAINFactory()); }},
      {"SECTIONDATAMODEL", [] { return static_cast<QX_ModelType*>(SECTIONDATAMODELFactory()); }},
      {"DISTRIBUTION1D", [] { return static_cast<QX_ModelType*>(DISTRIBUTION1DFactory()); }},
      {"DISTRIBUTION2D", [] { return static_cast<QX_ModelType*>(DISTRIBUTION2DFactory()); }},
      {"DISTRIBUTION3D", [] { return static_cast<QX_ModelType*>(DISTRIBUTION3DFactory()); }},
  };
}
