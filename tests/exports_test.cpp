// What the library exports to a host: the entry points of each model and
// structure type, and the virtual tables of its classes and instances.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "qxbase/framework/arrays.h"
#include "qxbase/framework/references.h"
#include "qxbase/types/generic_types.h"
#include "qxbase/types/parameter_types.h"
#include "qxbase/types/ports.h"

namespace {

// Each test reaches the library through the copy this test program has already loaded: with
// RTLD_NOLOAD, dlopen returns null instead of loading it, so a null handle means it is not loaded
// from that path.
class LibrarySymbols : public ::testing::Test {
 protected:
  void SetUp() override {
    handle = dlopen(QX_BINARY_DIR "/libqxbase.so", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr) << dlerror();
  }
  void TearDown() override {
    // A successful RTLD_NOLOAD dlopen still takes a reference on the library, so each SetUp's
    // handle is released here.
    if (handle) dlclose(handle);
  }
  // A symbol counts as exported when dlsym finds it through the handle by its raw linker name, so
  // names must be given mangled, not demangled.
  bool Exported(const std::string& symbol) { return dlsym(handle, symbol.c_str()) != nullptr; }
  void* handle = nullptr;
};

TEST_F(LibrarySymbols, EntryPointsOfTheModelAndStructureTypes) {
  // Each of these types must offer its factory, its property table and its compatibility and
  // Jacobian entries under the plain names a host looks up, e.g. GENERICMODELFactory and
  // _JacDataGENERICMODEL.
  for (const char* type : {"GENERICMODEL", "GENERICSTREAM", "GENERICSTRUCTURE"}) {
    for (const std::string& symbol : {std::string(type) + "Factory", std::string(type) + "PropertyInfo",
                                      "_Compatibility" + std::string(type), "_JacData" + std::string(type)}) {
      EXPECT_TRUE(Exported(symbol)) << symbol;
    }
  }
  // Ports are built by their owners only.
  EXPECT_FALSE(Exported("CONTROLPORTFactory"));
}

template <class... T>
struct TypeList {};

template <class... T>
std::vector<std::string> MissingVirtualTables(void* handle, TypeList<T...>) {
  std::vector<std::string> missing;
  ((dlsym(handle, (std::string("_ZTV") + typeid(T).name()).c_str()) ? void()
                                                                      : missing.push_back(typeid(T).name())),
   ...);
  return missing;
}

// Puts the reference templates after the types themselves: WithReferences<A, B> is TypeList<A, B,
// QX_External<A>, QX_External<B>, QX_Virtual<A>, QX_Virtual<B>>.
template <class... T>
using WithReferences = TypeList<T..., QX_External<T>..., QX_Virtual<T>...>;

TEST_F(LibrarySymbols, VirtualTablesOfTheClassesAndInstances) {
  // The 18 classes and array instances below, with their QX_External and QX_Virtual instances,
  // make 54 virtual tables to find.
  const WithReferences<QX_ANGLEPARAMETER, QX_LENGTHPARAMETER, QX_NUMSECTIONSPARAM, QX_POLYPOINTSPARAM,
                       QX_DISCRETIZATIONMETHODPARAM, QX_CONTROLPORT, QX_GENERICPORT, QX_CONNECTIONPORT,
                       QX_GENERICMODEL, QX_GENERICSTREAM, QX_GENERICSTRUCTURE,
                       QX_ARRAY_I<QX_REALPARAMETER, QX_REALPARAMETER>,
                       QX_ARRAY_I<QX_PARTIALDERIVATIVE, QX_PARTIALDERIVATIVE>,
                       QX_ARRAY_I<QX_REALVARIABLE, QX_REALVARIABLE>,
                       QX_ARRAY_II<QX_PARTIALDERIVATIVE, QX_PARTIALDERIVATIVE>,
                       QX_ARRAY_II<QX_REALVARIABLE, QX_REALVARIABLE>,
                       QX_ARRAY_III<QX_PARTIALDERIVATIVE, QX_PARTIALDERIVATIVE>,
                       QX_ARRAY_III<QX_REALVARIABLE, QX_REALVARIABLE>>
      library;
  EXPECT_EQ(MissingVirtualTables(handle, library), std::vector<std::string>{});

  // The 28 container bases are checked as they stand, without the reference templates.
  const TypeList<QX_BASE_II, QX_BASE_IS, QX_BASE_SI, QX_BASE_SS, QX_BASE_III, QX_BASE_IIS, QX_BASE_ISI, QX_BASE_ISS,
                 QX_BASE_SII, QX_BASE_SIS, QX_BASE_SSI, QX_BASE_SSS, QX_BASE_IIII, QX_BASE_IIIS, QX_BASE_IISI,
                 QX_BASE_IISS, QX_BASE_ISII, QX_BASE_ISIS, QX_BASE_ISSI, QX_BASE_ISSS, QX_BASE_SIII, QX_BASE_SIIS,
                 QX_BASE_SISI, QX_BASE_SISS, QX_BASE_SSII, QX_BASE_SSIS, QX_BASE_SSSI, QX_BASE_SSSS>
      containers;
  EXPECT_EQ(MissingVirtualTables(handle, containers), std::vector<std::string>{});
}

// Members beside the virtual tables, a few of each kind: the class's own, the
// frame's operations, template instances' members.
TEST_F(LibrarySymbols, MembersOfTheClassesAndInstances) {
  // Names are mangled, as dlsym needs them; they cover the class's own members, frame operations
  // for QX_GENERICMODEL and QX_CONTROLPORT, and members of array and reference-template instances.
  const char* members[] = {
      "_ZN15QX_GENERICMODELC1Eb",                                                    // constructor
      "_ZN15QX_GENERICMODELD1Ev",                                                    // destructor
      "_ZN15QX_GENERICMODELaSERKS_",                                                 // operator=
      "_ZN15QX_GENERICMODEL14QX_ContainerIdEv",
      "_ZN15QX_GENERICMODEL9ConstructEv",
      "_ZN2qx9TypeFrameI15QX_GENERICMODEL14QX_ModelTypeExE18ExecuteAssignmentsEii",
      "_ZN2qx9TypeFrameI15QX_GENERICMODEL14QX_ModelTypeExE20ContainerDerivesFromEPKc",
      "_ZN2qx9TypeFrameI14QX_CONTROLPORT13QX_PortTypeExE9ResidualsEPdii",
      "_ZN14QX_GENERICPORT11IsConnectedEv",
      "_ZN17QX_ANGLEPARAMETERdeEv",                                                  // operator*
      "_ZNK17QX_ANGLEPARAMETER26QX_DefaultPHYSICALQUANTITYEv",
      "_ZN11QX_ARRAY_III15QX_REALVARIABLES0_EclEii",                                // operator()
      "_ZN11QX_ARRAY_III15QX_REALVARIABLES0_EC1ERKS1_",                             // copy constructor
      "_ZN11QX_ExternalI17QX_ANGLEPARAMETEREdeEv",
      "_ZN10QX_VirtualI11QX_ARRAY_III15QX_REALVARIABLES1_EE17NewDefaultVirtualEv",
  };
  // Each member is expected on its own, so a failure names its symbol and the rest are still
  // checked.
  for (const char* member : members) EXPECT_TRUE(Exported(member)) << member;
}

}  // namespace
