// Creates an instance of every model and structure type through its factory
// and prints its container id and declared properties, in order.
#include <cstdio>
#include <cstring>
#include <string>

#include "examples/type_catalog.h"
#include "qxbase/runtime/host_driver.h"

namespace {
constexpr const char* kUsage =
    "usage: %s [--help]\n"
    "Creates an instance of every model and structure type the library exports,\n"
    "through its factory, and prints the factory, the type's container id and\n"
    "its declared properties in order (name, kind, direction, export, host\n"
    "port type and description where set). Takes no other argument than\n"
    "--help (or -h), which prints this.\n";

bool IsHelp(const char* argument) { return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0; }
}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    // --help alone prints the usage; any other argument, or one after it, is refused.
    const bool help = argc == 2 && IsHelp(argv[1]);
    // This is reached only with two or more arguments whose first is --help or -h, so argv[2]
    // exists.
    if (!help && IsHelp(argv[1])) std::fprintf(stderr, "%s: %s takes no argument after it: %s\n", argv[0], argv[1], argv[2]);
    else if (!help) std::fprintf(stderr, "%s: unknown argument %s\n", argv[0], argv[1]);
    // Help prints the usage to stdout and exits with 0; a refused argument prints it to stderr and
    // exits with 2.
    std::fprintf(help ? stdout : stderr, kUsage, argv[0]);
    return help ? 0 : 2;
  }
  for (const CatalogEntry& entry : TypeCatalog()) {
    QX_ModelType* instance = entry.factory();
    // A null instance ends the whole run with status 1, and the entries after it are not listed.
    if (!instance) {
      std::printf("%sFactory: allocation failed\n", entry.name);
      return 1;
    }
    std::string id = instance->QX_DefaultDESCRIPTION();
    // The first tab in the id is printed as the two characters \t, which keeps each entry on one
    // line.
    id.replace(id.find('\t'), 1, "\\t");
    std::printf("%sFactory -> \"%s\"\n", entry.name, id.c_str());
    for (const tevexp::DeclaredProperty& property : tevexp::DeclaredProperties(*instance)) {
      std::string notes;
      // Only what differs from the defaults is listed: a nonzero direction or host port type, a
      // property that is not exported, and a set description.
      if (property.direction) notes += ", direction " + std::to_string(property.direction);
      if (!property.toBeExported) notes += ", not exported";
      if (property.hostPortType) notes += ", host port type " + std::to_string(property.hostPortType);
      if (property.hasDescription) notes += ", \"" + property.description + "\"";
      std::printf("  %-28s %s%s\n", property.name.c_str(), property.kind.c_str(), notes.c_str());
    }
    // Each instance is released after its properties are printed and before the next factory runs.
    instance->Release();
  }
  return 0;
}
