// What a distribution type declares and exports, checked against a table: its
// properties in declaration order, the symbols the library exports for it,
// and its external and virtual instances; and a scope in which the runtime
// refuses allocations.
#pragma once

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "qxbase/framework/references.h"
#include "qxbase/runtime/host_driver.h"
#include "tests/domain_test_support.h"

namespace declaration {

struct PropertyRow {
  std::string name;
  std::string form;  // "external", "virtual", the array's element kind, or the host's kind
  int direction;     // signal ports have one and stay out of the exports
  const char* description;
};

// An array with its internal index sets, by number.
struct ArrayRow {
  std::string name;
  std::vector<int> sets;
  const char* form;
  const char* description;
};

// What a distribution over the given axes ("XY", "XYZ") declares before its
// derivative and integral arrays: a domain per axis, the value array after
// its index sets, the notes, the signal ports, the declared and the used
// order per axis, and the integrals wanted, with their description.
inline std::vector<PropertyRow> LeadingRows(std::string_view axes, const char* integrals) {
  std::vector<PropertyRow> rows;
  for (char axis : axes) rows.push_back({std::string(1, axis) + "DOMAIN", "external", 0, nullptr});
  for (std::size_t set = 1; set <= axes.size(); ++set)
    rows.push_back({"QX_VALUE_SET" + std::to_string(set), "integer set", 0, nullptr});
  rows.push_back({"VALUE", "virtual", 0, "Variable value at a node point"});
  rows.push_back({"USERNOTES", "string parameter", 0, nullptr});
  rows.push_back({"INPUTSIGNAL", "port", 4, nullptr});
  rows.push_back({"OUTPUTSIGNAL", "port", 8, nullptr});
  for (const char* suffix : {"DERIVATIVE", "DERIVATIVEUSED"})
    for (char axis : axes)
      rows.push_back({"HIGHESTORDER" + std::string(1, axis) + suffix, "integer parameter", 0, nullptr});
  rows.push_back({"INTEGRALS", "string set", 0, integrals});
  return rows;
}

// The rows, then each array right after its internal index sets.
inline std::vector<PropertyRow> WithArrays(std::vector<PropertyRow> rows, const std::vector<ArrayRow>& arrays) {
  for (const ArrayRow& array : arrays) {
    for (int set : array.sets)
      rows.push_back({"QX_" + array.name + "_SET" + std::to_string(set), "integer set", 0, nullptr});
    rows.push_back({array.name, array.form, 0, array.description});
  }
  return rows;
}

template <class Model>
std::string Form(const tevexp::DeclaredProperty& property) {
  QX_Containable* object = property.object;
  if (dynamic_cast<QX_ExternalBase*>(object)) return "external";
  if (dynamic_cast<QX_VirtualBase*>(object)) return "virtual";
  if (dynamic_cast<decltype(Model::DDX)*>(object)) return "derivative array";
  if (dynamic_cast<decltype(Model::IDX)*>(object)) return "variable array";
  return property.kind;
}

template <class Model>
void ExpectDeclared(const Model& model, const std::vector<PropertyRow>& expected) {
  const std::vector<tevexp::DeclaredProperty> declared = tevexp::DeclaredProperties(model);
  ASSERT_EQ(declared.size(), expected.size());
  for (std::size_t p = 0; p < expected.size(); ++p) {
    const PropertyRow& row = expected[p];
    const tevexp::DeclaredProperty& actual = declared[p];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(actual.name, row.name);
    EXPECT_EQ(Form<Model>(actual), row.form);
    EXPECT_EQ(actual.direction, row.direction);
    EXPECT_EQ(actual.toBeExported, row.direction == 0) << "signal ports stay out of the exports";
    EXPECT_EQ(actual.object->Owner(), &model);
    ASSERT_EQ(actual.hasDescription, row.description != nullptr);
    if (row.description) {
      EXPECT_EQ(actual.description, row.description);
    }
  }
}

// The library exports each of the symbols.
inline void ExpectExported(const std::vector<std::string>& symbols) {
  void* library = dlopen(QX_BINARY_DIR "/libqxbase.so", RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(library, nullptr) << dlerror();
  for (const std::string& symbol : symbols) EXPECT_NE(dlsym(library, symbol.c_str()), nullptr) << symbol;
  dlclose(library);
}

// The runtime refuses allocations after the first `allowed` within its scope.
class AllocationFailure {
 public:
  explicit AllocationFailure(long allowed) { tevexp::FailAllocationsAfter(allowed); }
  ~AllocationFailure() { tevexp::ResetAllocationFailure(); }
  AllocationFailure(const AllocationFailure&) = delete;
  AllocationFailure& operator=(const AllocationFailure&) = delete;
};

// External and virtual instances of the type name it by its id; a virtual
// instance makes a new default model of the type at each call, or none
// without storage; an external one binds to a model of the type and refuses
// a model of another type.
template <class Model, class Other>
void ExpectReferenceInstances(const char* id, std::size_t properties, Model* (*factory)(), Other* (*other)()) {
  QX_External<Model> external;
  QX_Virtual<Model> holder;
  EXPECT_STREQ(external.ExternalTypeName(), id);
  EXPECT_STREQ(holder.VirtualBaseType(), id);

  domain_test::Owned<Model> model(factory());
  domain_test::Owned<Other> another(other());
  EXPECT_TRUE(tevexp::Bind(external, model.get()));
  EXPECT_EQ(&*external, model.get());
  EXPECT_FALSE(tevexp::Bind(external, another.get()));

  std::unique_ptr<QX_Type> first(holder.NewDefaultVirtual());
  std::unique_ptr<QX_Type> second(holder.NewDefaultVirtual());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second) << "each call makes a new instance";
  EXPECT_EQ(first->RefCount(), 0u);
  ASSERT_NE(dynamic_cast<Model*>(first.get()), nullptr);
  EXPECT_EQ(tevexp::DeclaredProperties(*dynamic_cast<Model*>(first.get())).size(), properties);

  AllocationFailure failure(0);
  EXPECT_EQ(holder.NewDefaultVirtual(), nullptr);
}

}  // namespace declaration
