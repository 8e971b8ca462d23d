/*
 * Checks that the model factory builds a model declaring four properties, then releases it.
 */
#include <gtest/gtest.h>

#include "qxbase/types/generic_types.h"
#include "qxbase/runtime/host_driver.h"

TEST(Smoke, GenericModelDeclaresItsProperties) {
  QX_GENERICMODEL* model = GENERICMODELFactory();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(tevexp::DeclaredProperties(*model).size(), 4u);
  model->Release();
}
