// The model and structure types the library exports, with their factories, in
// the order the host program lists them.
#pragma once

#include <vector>

#include "types/generic_types.h"
#include "types/signal_types.h"

struct CatalogEntry {
  const char* name;
  QX_ModelType* (*factory)();
};

inline std::vector<CatalogEntry> TypeCatalog() {
  return {
      {"GENERICMODEL", [] { return static_cast<QX_ModelType*>(GENERICMODELFactory()); }},
      {"GENERICSTREAM", [] { return static_cast<QX_ModelType*>(GENERICSTREAMFactory()); }},
      {"GENERICSTRUCTURE", [] { return static_cast<QX_ModelType*>(GENERICSTRUCTUREFactory()); }},
      {"GENERICCONTROLSIGNAL", [] { return static_cast<QX_ModelType*>(GENERICCONTROLSIGNALFactory()); }},
      {"CONTROLSIGNAL", [] { return static_cast<QX_ModelType*>(CONTROLSIGNALFactory()); }},
      {"GENERICCONNECTION", [] { return static_cast<QX_ModelType*>(GENERICCONNECTIONFactory()); }},
      {"CONNECTION", [] { return static_cast<QX_ModelType*>(CONNECTIONFactory()); }},
  };
}
