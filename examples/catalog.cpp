// Creates an instance of every model and structure type through its factory
// and prints its container id and declared properties, in order.
#include <cstdio>
#include <string>

#include "examples/type_catalog.h"
#include "qxbase/runtime/host_driver.h"

int main() {
  for (const CatalogEntry& entry : TypeCatalog()) {
    QX_ModelType* instance = entry.factory();
    if (!instance) {
      std::printf("%sFactory: allocation failed\n", entry.name);
      return 1;
    }
    std::string id = instance->QX_DefaultDESCRIPTION();
    id.replace(id.find('\t'), 1, "\\t");
    std::printf("%sFactory -> \"%s\"\n", entry.name, id.c_str());
    for (const tevexp::DeclaredProperty& property : tevexp::DeclaredProperties(*instance)) {
      std::string notes;
      if (property.direction) notes += ", direction " + std::to_string(property.direction);
      if (!property.toBeExported) notes += ", not exported";
      if (property.hostPortType) notes += ", host port type " + std::to_string(property.hostPortType);
      if (property.hasDescription) notes += ", \"" + property.description + "\"";
      std::printf("  %-28s %s%s\n", property.name.c_str(), property.kind.c_str(), notes.c_str());
    }
    instance->Release();
  }
  return 0;
}
