// Identities, property tables, dimensions and assignment of the domain, length
// domain, angle domain and section model, and their external and virtual
// property instances.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/domain_test_support.h"

using namespace domain_test;

namespace {

struct PropertyRow {
  std::string name;
  std::string form;  // "virtual", "external" or the host's kind
  int direction;
  bool exported;
  const char* description;
};

std::vector<PropertyRow> PropertyTable(const QX_Container& model) {
  std::vector<PropertyRow> rows;
  for (const tevexp::DeclaredProperty& property : tevexp::DeclaredProperties(model)) {
    std::string form = property.kind;
    if (dynamic_cast<QX_VirtualBase*>(property.object)) form = "virtual";
    if (dynamic_cast<QX_ExternalBase*>(property.object)) form = "external";
    rows.push_back({property.name, form, property.direction, property.toBeExported,
                    property.hasDescription ? property.object->Description() : nullptr});
  }
  return rows;
}

void ExpectTable(const QX_Container& model, const std::vector<PropertyRow>& expected) {
  const std::vector<PropertyRow> actual = PropertyTable(model);
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t p = 0; p < expected.size(); ++p) {
    SCOPED_TRACE(expected[p].name);
    EXPECT_EQ(actual[p].name, expected[p].name);
    EXPECT_EQ(actual[p].form, expected[p].form);
    EXPECT_EQ(actual[p].direction, expected[p].direction);
    EXPECT_EQ(actual[p].exported, expected[p].exported);
    if (expected[p].description) {
      ASSERT_NE(actual[p].description, nullptr);
      EXPECT_STREQ(actual[p].description, expected[p].description);
    } else {
      EXPECT_EQ(actual[p].description, nullptr);
    }
  }
}

const std::vector<PropertyRow> kDomainProperties = {
    {"QX_SECTION_SET1", "integer set", 0, true, nullptr},
    {"SECTION", "virtual", 0, true, nullptr},
    {"LENGTH", "virtual", 0, true, "Domain length"},
    {"SPACINGPREFERENCE", "virtual", 0, true, "Preferred node spacing for domain"},
    {"QX_VALUE_SET1", "integer set", 0, true, nullptr},
    {"VALUE", "virtual", 0, true, "DO NOT EDIT - Location of each node in domain"},
    {"USERNOTES", "string parameter", 0, true, nullptr},
    {"INPUTSIGNAL", "port", 4, false, nullptr},
    {"OUTPUTSIGNAL", "port", 8, false, nullptr},
    {"DISCRETIZATIONMETHOD", "string parameter", 0, true, "Method used to calculate partial derivatives"},
    {"NUMSECTIONS", "integer parameter", 0, true, "Number of sections in the domain"},
    {"MINNODECOUNT", "integer parameter", 0, true, nullptr},
    {"NUMPOLYPOINTS", "integer parameter", 0, true, nullptr},
    {"QX_POLYPOINT_SET1", "integer set", 0, true, nullptr},
    {"POLYPOINT", "array", 0, true, nullptr},
    {"HIGHESTORDERDERIVATIVE", "integer parameter", 0, true, nullptr},
    {"INTERIOR", "integer set", 0, true, nullptr},
    {"ENDNODE", "integer parameter", 0, true, "DO NOT EDIT - Index of the rightmost element in domain"},
};

const std::vector<PropertyRow> kSectionProperties = {
    {"USERNOTES", "string parameter", 0, true, nullptr},
    {"COMPONENTLIST", "component list", 0, true, nullptr},
    {"INPUTSIGNAL", "port", 4, false, nullptr},
    {"OUTPUTSIGNAL", "port", 8, false, nullptr},
    {"MINNODECOUNT", "external", 0, true, nullptr},
    {"LOCATION", "virtual", 0, true, "Absolute location of LH boundary of this section"},
    {"SPACINGPREFERENCE", "virtual", 0, true, "Preferred spacing between nodes in this section"},
    {"SPACINGUSED", "virtual", 0, true, "Actual spacing used between nodes in this section"},
    {"LENGTH", "real parameter", 0, true, nullptr},
    {"NODECOUNT", "integer parameter", 0, true, nullptr},
    {"BASE", "integer parameter", 0, true, nullptr},
    {"NUMELEMENTS", "integer parameter", 0, true, nullptr},
    {"ELEMENTLENGTH", "real parameter", 0, true, nullptr},
    {"INTERIOR", "integer set", 0, true, nullptr},
};

constexpr const char* kDomainId = "Model DOMAIN\t2006.5";
constexpr const char* kLengthId = "Model LENGTHDOMAIN\t2006.5";
constexpr const char* kAngleId = "Model ANGLEDOMAIN\t2006.5";
constexpr const char* kSectionId = "Model SECTIONDATAMODEL\t2006.5";

}  // namespace

TEST(DomainTypes, EachTypeDeclaresItsPropertiesInOrder) {
  Owned<QX_DOMAIN> domain(DOMAINFactory());
  Owned<QX_LENGTHDOMAIN> length(LENGTHDOMAINFactory());
  Owned<QX_ANGLEDOMAIN> angle(ANGLEDOMAINFactory());
  Owned<QX_SECTIONDATAMODEL> section(SECTIONDATAMODELFactory());
  for (const QX_Container* model : std::vector<const QX_Container*>{domain.get(), length.get(), angle.get()}) {
    SCOPED_TRACE(model->QX_DefaultDESCRIPTION());
    ExpectTable(*model, kDomainProperties);
  }
  ExpectTable(*section, kSectionProperties);
  // A section made by the domain's array has its properties as well.
  ExpectTable(Section(*domain, 1), kSectionProperties);
}

TEST(DomainTypes, NoPropertyIsDeclaredWithTheConstructFlagOff) {
  QX_LENGTHDOMAIN length(false);
  QX_SECTIONDATAMODEL section(false);
  EXPECT_TRUE(length.Properties().empty());
  EXPECT_TRUE(section.Properties().empty());
}

TEST(DomainTypes, ContainerDerivesFromTheirOwnIdAndTheirBases) {
  Owned<QX_DOMAIN> domain(DOMAINFactory());
  Owned<QX_LENGTHDOMAIN> length(LENGTHDOMAINFactory());
  Owned<QX_ANGLEDOMAIN> angle(ANGLEDOMAINFactory());
  Owned<QX_SECTIONDATAMODEL> section(SECTIONDATAMODELFactory());
  struct Case {
    const char* id;
    bool domain, length, angle, section;
  };
  const Case cases[] = {
      {kDomainId, true, true, true, false},
      {"model domain\t2006.5", true, true, true, false},
      {"MODEL DoMaIn\t2006.5", true, true, true, false},
      {kLengthId, false, true, false, false},
      {"model lengthdomain\t2006.5", false, true, false, false},
      {kAngleId, false, false, true, false},
      {"MODEL ANGLEDOMAIN\t2006.5", false, false, true, false},
      {kSectionId, false, false, false, true},
      {"model sectiondatamodel\t2006.5", false, false, false, true},
      {"Model GENERICMODEL\t2006.5", false, false, false, true},
      {"Model DOMAIN 2006.5", false, false, false, false},
      {"Model DOMAIN\t2006.6", false, false, false, false},
      {"", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(domain->ContainerDerivesFrom(c.id), c.domain);
    EXPECT_EQ(length->ContainerDerivesFrom(c.id), c.length);
    EXPECT_EQ(angle->ContainerDerivesFrom(c.id), c.angle);
    EXPECT_EQ(section->ContainerDerivesFrom(c.id), c.section);
  }
  EXPECT_STREQ(domain->QX_DefaultDESCRIPTION(), kDomainId);
  EXPECT_STREQ(length->QX_DefaultDESCRIPTION(), kLengthId);
  EXPECT_STREQ(angle->QX_DefaultDESCRIPTION(), kAngleId);
  EXPECT_STREQ(section->QX_DefaultDESCRIPTION(), kSectionId);
}

TEST(DomainTypes, ExternalAndVirtualInstancesNameAndMakeTheirType) {
  EXPECT_STREQ(QX_External<QX_DOMAIN>().ExternalTypeName(), kDomainId);
  EXPECT_STREQ(QX_External<QX_LENGTHDOMAIN>().ExternalTypeName(), kLengthId);
  EXPECT_STREQ(QX_External<QX_ANGLEDOMAIN>().ExternalTypeName(), kAngleId);
  EXPECT_STREQ(QX_External<QX_SECTIONDATAMODEL>().ExternalTypeName(), kSectionId);
  EXPECT_STREQ((QX_Virtual<QX_ARRAY_I<QX_SECTIONDATAMODEL, QX_SECTIONDATAMODEL>>().VirtualBaseType()),
               QX_Matrix::QX_ContainerId());

  // A distribution's domain reference accepts every kind of domain.
  Owned<QX_LENGTHDOMAIN> length(LENGTHDOMAINFactory());
  Owned<QX_ANGLEDOMAIN> angle(ANGLEDOMAINFactory());
  Owned<QX_DOMAIN> domain(DOMAINFactory());
  QX_External<QX_DOMAIN> reference;
  EXPECT_TRUE(tevexp::Bind(reference, length.get()));
  EXPECT_EQ(&*reference, length.get());
  EXPECT_TRUE(tevexp::Bind(reference, angle.get()));
  EXPECT_EQ(&*reference, angle.get());
  QX_External<QX_LENGTHDOMAIN> lengthOnly;
  EXPECT_FALSE(tevexp::Bind(lengthOnly, domain.get()));

  QX_Virtual<QX_DOMAIN> holder;
  EXPECT_EQ(tevexp::DeclaredProperties(*holder).size(), kDomainProperties.size());
  QX_Virtual<QX_ARRAY_I<QX_SECTIONDATAMODEL, QX_SECTIONDATAMODEL>> sections;
  EXPECT_EQ((*sections).ElementVector().Elements(), 0);
}

TEST(DomainTypes, SetDimsDimensionsTheThreeArraysOverTheirSets) {
  Owned<QX_ANGLEDOMAIN> angle(ANGLEDOMAINFactory());
  angle->SetDims();
  EXPECT_EQ((*angle->SECTION).DeclaredSet(0), &angle->QX_SECTION_SET1);
  EXPECT_EQ((*angle->VALUE).DeclaredSet(0), &angle->QX_VALUE_SET1);
  EXPECT_EQ(angle->POLYPOINT.DeclaredSet(0), &angle->QX_POLYPOINT_SET1);
  EXPECT_EQ(tevexp::HostState(*angle).setDimsCalls, 1);
}

TEST(DomainTypes, DerivedDomainsLayOutAsADomainOneLevelDown) {
  Owned<QX_DOMAIN> domain = NewDomain();
  Owned<QX_LENGTHDOMAIN> length(LENGTHDOMAINFactory());
  Owned<QX_ANGLEDOMAIN> angle(ANGLEDOMAINFactory());
  for (QX_DOMAIN* model : std::vector<QX_DOMAIN*>{domain.get(), length.get(), angle.get()}) {
    tevexp::SetValue(model->DISCRETIZATIONMETHOD, "OCFE3");
    tevexp::SetValue(model->NUMSECTIONS, 2);
    tevexp::Fix(model->HIGHESTORDERDERIVATIVE, 2);
    tevexp::HostState(*model).executeAssignmentsResult = -9;
    model->SetDims();
    EXPECT_EQ(model->ExecuteAssignments(5, 7), -9);
    EXPECT_EQ(tevexp::HostState(*model).lastExecuteB, 7);
  }
  EXPECT_EQ(tevexp::HostState(*domain).lastExecuteA, 4);
  EXPECT_EQ(tevexp::HostState(*length).lastExecuteA, 3);
  EXPECT_EQ(tevexp::HostState(*angle).lastExecuteA, 3);
  EXPECT_TRUE(Snapshot(*length) == Snapshot(*domain));
  EXPECT_TRUE(Snapshot(*angle) == Snapshot(*domain));
}

TEST(DomainTypes, AssignmentCopiesTheDomainsValues) {
  Owned<QX_DOMAIN> source = NewDomain();
  tevexp::SetValue(source->DISCRETIZATIONMETHOD, "OCFE4");
  tevexp::SetValue(source->NUMSECTIONS, 2);
  tevexp::Prepare(*source);
  Owned<QX_LENGTHDOMAIN> target(LENGTHDOMAINFactory());
  static_cast<QX_DOMAIN&>(*target) = *source;
  EXPECT_STREQ(target->DISCRETIZATIONMETHOD.v(), "OCFE4");
  EXPECT_EQ(target->NUMSECTIONS.v(), 2);
  EXPECT_EQ(target->MINNODECOUNT.v(), 4);
  EXPECT_EQ(target->NUMPOLYPOINTS.v(), 3);
  EXPECT_EQ(target->ENDNODE.v(), 16);
  EXPECT_EQ(Members(target->INTERIOR.v()), Members(source->INTERIOR.v()));
  EXPECT_EQ(Members(target->QX_VALUE_SET1.v()), Span(0, 16));
  // The properties stay the target's own.
  EXPECT_EQ(tevexp::Property(*target, "ENDNODE"), &target->ENDNODE);
}

TEST(DomainTypes, AngleDomainKeepsItsOwnCountersBesideTheDomainLevel) {
  Owned<QX_ANGLEDOMAIN> angle(ANGLEDOMAINFactory());
  QX_DOMAIN& domainLevel = *angle;
  tevexp::HostState(*angle).runningCount = 12;
  QX_ModelType::m_stLastGroup = 7;
  EXPECT_EQ(angle->SetUpEquations(), 12);
  QX_ModelType::m_stLastGroup = 0;
  EXPECT_EQ(angle->GroupBase(), 7);
  EXPECT_EQ(domainLevel.GroupBase(), 7);
  EXPECT_EQ(angle->LocalEqnCount(), 0);
  EXPECT_EQ(domainLevel.LocalEqnCount(), 0);

  // Each level resets the expressions before the host base adds its entries.
  tevexp::HostState(*angle).basePatternEntries = 2;
  int rows[4] = {}, cols[4] = {};
  int* rowCursor = rows;
  int* colCursor = cols;
  EXPECT_EQ(angle->JacPattern(rowCursor, colCursor, nullptr), 12);
  EXPECT_EQ(rowCursor, rows + 2);
  EXPECT_EQ(tevexp::HostState(*angle).resetExpressionsCalls, 2);
  EXPECT_EQ(angle->LocalNonZeroCount(), 0);
  EXPECT_EQ(domainLevel.LocalNonZeroCount(), 0);

  for (int group : {0, 3}) {
    EXPECT_EQ(angle->Residuals(nullptr, group, 40), 40);
    EXPECT_EQ(angle->Jacobian(nullptr, group, 55), 55);
  }
  tevexp::HostState(*angle).residualsFailure = -5;
  tevexp::HostState(*angle).jacobianFailure = -6;
  EXPECT_EQ(angle->Residuals(nullptr, 0, 40), -5);
  EXPECT_EQ(angle->Jacobian(nullptr, 0, 55), -6);
}
