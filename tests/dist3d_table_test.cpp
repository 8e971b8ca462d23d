// Every site of the 3-D equation table against its written residual: the
// expression list that JacPattern hands over for each instance and the
// residual as the table of equations writes it reduce to the same canonical
// form, token for token (operators, literal kinds and values, terms as their
// array and their offset along the site's axis from the element the
// equation defines, every cross index that element's, h the element length
// of a section on the site's axis); and the operand, operator and literal
// counts of the whole table.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/dist3d_fixture.h"
#include "tests/dist3d_site_residuals.h"
#include "tests/residual_text.h"

namespace {

using dist3d::Grid;

const char* OperatorName(int code) {
  switch (code) {
    case 1: return "single";
    case 19: return "add";
    case 20: return "sub";
    case 21: return "mul";
    case 22: return "div";
    case 40: return "sq";
    default: return "?";
  }
}

// An instance's expression list in the canonical form of its site's written
// residual.
std::string Canonical(Grid& grid, const std::vector<QX_ExprToken>& tokens, const residual_text::Canonical& text) {
  std::string form;
  std::array<int, 3> first{};
  bool haveFirst = false;
  for (const QX_ExprToken& token : tokens) {
    std::string item;
    switch (token.kind) {
      case QX_ExprToken::Operator: item = OperatorName(token.value); break;
      case QX_ExprToken::IntegerLiteral: item = residual_text::Integer(token.value); break;
      case QX_ExprToken::RealLiteral: item = residual_text::Real(token.real); break;
      case QX_ExprToken::Term: {
        const dist3d::Operand operand = dist3d::Identify(grid, token.value);
        if (operand.array == "h") {
          item = operand.axis == text.axis ? "h" : "h(other axis)";
        } else if (operand.array.empty() || text.axis < 0) {
          item = "?";
        } else {
          if (!haveFirst) {
            first = operand.node;
            haveFirst = true;
            if (text.anchor && first[text.axis] != *text.anchor) item = "(anchor) ";
          }
          for (int place = 0; place < 3; ++place) {
            if (place != text.axis && operand.node[place] != first[place]) item += "(cross) ";
          }
          // The table writes VALUE as V.
          item += residual_text::Term(operand.array == "VALUE" ? "V" : operand.array,
                                      operand.node[text.axis] - first[text.axis]);
        }
        break;
      }
      default: item = "?"; break;
    }
    form += (form.empty() ? "" : " ") + item;
  }
  return form;
}

const std::vector<residual_text::Canonical>& WrittenForms() {
  static const std::vector<residual_text::Canonical> forms = [] {
    std::vector<residual_text::Canonical> all(380);
    for (const dist3d_sites::SiteResidual& row : dist3d_sites::kSiteResiduals)
      all[row.site] = residual_text::Read(row.residual);
    return all;
  }();
  return forms;
}

struct SiteInstances {
  int group = 0;
  std::set<std::string> forms;       // canonical forms of its instances
  std::vector<QX_ExprToken> tokens;  // its first instance's expression list
};

// What JacPattern hands over for every site, over the ten methods along each
// axis; site 0 collects the instances whose name is no site's.
const std::map<int, SiteInstances>& Sites() {
  static const std::map<int, SiteInstances> sites = [] {
    std::map<int, SiteInstances> all;
    for (int axis = 0; axis < 3; ++axis) {
      for (const char* method : dist3d::kMethods) {
        Grid grid(dist3d::MethodAlong(axis, method));
        grid.problem.SetUpEquations();
        grid.problem.JacPattern();
        for (const tevexp::EquationView& equation : tevexp::Equations(*grid.dist)) {
          const int site = dist3d::SiteOf(equation.name);
          SiteInstances& instances = all[site];
          if (instances.tokens.empty()) {
            instances.group = equation.group - grid.GroupBase();
            instances.tokens = equation.tokens;
          }
          if (site != 0) instances.forms.insert(Canonical(grid, equation.tokens, WrittenForms()[site]));
        }
      }
    }
    return all;
  }();
  return sites;
}

TEST(Distribution3DTable, EverySiteHandsOverItsWrittenResidualInItsGroup) {
  const auto& sites = Sites();
  for (const dist3d_sites::SiteResidual& row : dist3d_sites::kSiteResiduals) {
    SCOPED_TRACE("site " + std::to_string(row.site) + ": " + row.residual);
    const residual_text::Canonical& written = WrittenForms()[row.site];
    ASSERT_TRUE(written.error.empty()) << written.error;
    const auto found = sites.find(row.site);
    ASSERT_NE(found, sites.end());
    EXPECT_EQ(found->second.group, dist3d::GroupOf(row.site));
    EXPECT_EQ(found->second.forms, std::set<std::string>{written.prefix});
  }
  EXPECT_EQ(sites.size(), 379u);
  EXPECT_EQ(sites.count(0), 0u);
}

TEST(Distribution3DTable, CensusOfTheTreesOfAllSites) {
  std::map<int, int> operators;
  int integers = 0, reals = 0, terms = 0;
  for (const auto& [site, instances] : Sites()) {
    for (const QX_ExprToken& token : instances.tokens) {
      switch (token.kind) {
        case QX_ExprToken::Operator: ++operators[token.value]; break;
        case QX_ExprToken::IntegerLiteral: ++integers; break;
        case QX_ExprToken::RealLiteral: ++reals; break;
        case QX_ExprToken::Term: ++terms; break;
      }
    }
  }
  EXPECT_EQ(operators, (std::map<int, int>{{1, 12}, {19, 704}, {20, 713}, {21, 1714}, {22, 42}, {40, 51}}));
  EXPECT_EQ(integers, 772);
  EXPECT_EQ(reals, 617);
  EXPECT_EQ(terms, 2163);
}

}  // namespace
