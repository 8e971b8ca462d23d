// Every site of the 3-D equation table against its written residual: the
// expression list that JacPattern hands over for each instance and the
// residual as the table of equations writes it reduce to the same canonical
// form, token for token (operators, literal kinds and values, terms as their
// array and their offset along the site's axis from the element the
// equation defines, every cross index that element's, h the element length
// of a section on the site's axis).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/dist3d_fixture.h"
#include "tests/dist3d_site_residuals.h"
#include "tests/distribution_operands.h"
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
        const fixture::Operand<3> operand = fixture::Identify(grid, token.value);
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
  int group = 0;                // of its first instance
  std::set<std::string> forms;  // canonical forms of its instances
};

// What JacPattern hands over for every site, over grids that meet them all;
// site 0 collects the instances whose name is no site's.
const std::map<int, SiteInstances>& Sites() {
  static const std::map<int, SiteInstances> sites = [] {
    std::map<int, SiteInstances> all;
    for (const Grid::Setup& setup : fixture::Table<QX_DISTRIBUTION3D>::EverySite()) {
      Grid grid(setup);
      grid.problem.SetUpEquations();
      grid.problem.JacPattern();
      for (const tevexp::EquationView& equation : tevexp::Equations(*grid.dist)) {
        const int site = fixture::SiteOf(equation.name);
        const auto [found, first] = all.try_emplace(site);
        if (first) found->second.group = equation.group - grid.GroupBase();
        if (site != 0) found->second.forms.insert(Canonical(grid, equation.tokens, WrittenForms()[site]));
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
    EXPECT_EQ(found->second.group, fixture::GroupOf<QX_DISTRIBUTION3D>(row.site));
    EXPECT_EQ(found->second.forms, std::set<std::string>{written.prefix});
  }
  EXPECT_EQ(sites.size(), 379u);
  EXPECT_EQ(sites.count(0), 0u);
}

}  // namespace
