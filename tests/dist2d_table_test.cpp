// Every site of the 2-D equation table against its written residual: the
// expression list that JacPattern hands over for each instance and the
// residual as the table of equations writes it reduce to the same canonical
// form, token for token. Terms become their array and their offset along the
// site's axis from the element the equation defines; the cross index must
// be that element's, and h the element length of a section on the site's
// axis. Where the written index is fixed by the section (B, B + N, an element
// start k), the instance's own index is checked against the section too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tests/dist2d_fixture.h"
#include "tests/distribution_operands.h"

namespace {

using Operand = fixture::Operand<2>;
constexpr auto AxisOf = fixture::AxisOf<QX_DISTRIBUTION2D>;
constexpr auto GroupOf = fixture::GroupOf<QX_DISTRIBUTION2D>;
using fixture::SiteOf;
using Canonical = std::vector<std::string>;

std::string OperatorToken(int code) { return "op" + std::to_string(code); }
std::string IntegerToken(int value) { return "int " + std::to_string(value); }
std::string RealToken(double value) {
  char digits[32];
  *std::to_chars(digits, digits + sizeof digits - 1, value).ptr = '\0';
  return std::string("real ") + digits;
}
std::string TermToken(const std::string& array, int offset) {
  return array + "[" + (offset >= 0 ? "+" : "") + std::to_string(offset) + "]";
}

// An index written along the site's axis: its symbols (B, N, k or a running
// node), joined in sorted order, and its constant.
struct WrittenIndex {
  std::string symbols;
  int constant = 0;
};

WrittenIndex ReadIndex(std::string_view text) {
  std::vector<std::string> symbols;
  WrittenIndex index;
  int sign = 1;
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    if (c == ' ') {
      ++at;
    } else if (c == '+' || c == '-') {
      sign = c == '-' ? -1 : 1;
      ++at;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      int value = 0;
      at = static_cast<std::size_t>(std::from_chars(text.data() + at, text.data() + text.size(), value).ptr - text.data());
      index.constant += sign * value;
      sign = 1;
    } else if (std::isalpha(static_cast<unsigned char>(c)) && sign == 1) {
      std::size_t end = at;
      while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]))) ++end;
      symbols.emplace_back(text.substr(at, end - at));
      at = end;
    } else {
      throw std::runtime_error("unreadable index " + std::string(text));
    }
  }
  std::sort(symbols.begin(), symbols.end());
  for (const std::string& symbol : symbols) index.symbols += (index.symbols.empty() ? "" : "+") + symbol;
  return index;
}

// A residual as written: infix, every binary operation in its own
// parentheses (the outermost may stand bare), "Square(x)" for the square,
// a minus directly before a digit belonging to the literal.
class WrittenResidual {
 public:
  WrittenResidual(std::string_view text, int axis) : m_text(text), m_axis(axis) {
    Expression();
    Skip();
    if (m_at != m_text.size()) Fail("text after the residual");
    // A residual that is a term alone is handed over as the single-term
    // operator over it.
    if (canonical.size() == 1) canonical.insert(canonical.begin(), OperatorToken(1));
  }

  Canonical canonical;
  WrittenIndex defined;  // the index along the axis of the element the equation defines

 private:
  void Fail(const std::string& what) const {
    throw std::runtime_error(what + " at " + std::to_string(m_at) + " of " + std::string(m_text));
  }
  void Skip() {
    while (m_at < m_text.size() && m_text[m_at] == ' ') ++m_at;
  }
  bool Take(std::string_view word) {
    Skip();
    if (m_text.substr(m_at, word.size()) != word) return false;
    m_at += word.size();
    return true;
  }
  void Expect(std::string_view word) {
    if (!Take(word)) Fail("expected " + std::string(word));
  }

  void Expression() {
    const std::size_t mark = canonical.size();
    Primary();
    Skip();
    static constexpr std::string_view kOperators = "+-*/";
    if (m_at + 1 >= m_text.size() || kOperators.find(m_text[m_at]) == std::string_view::npos || m_text[m_at + 1] != ' ')
      return;
    const int code = 19 + static_cast<int>(kOperators.find(m_text[m_at++]));
    canonical.insert(canonical.begin() + static_cast<std::ptrdiff_t>(mark), OperatorToken(code));
    Primary();
    Skip();
    if (m_at < m_text.size() && m_text[m_at] != ')') Fail("an operation without its parentheses");
  }

  void Primary() {
    Skip();
    if (Take("(")) {
      Expression();
      Expect(")");
    } else if (Take("Square(")) {
      canonical.push_back(OperatorToken(40));
      Expression();
      Expect(")");
    } else if (m_at < m_text.size() && (m_text[m_at] == '-' || std::isdigit(static_cast<unsigned char>(m_text[m_at])))) {
      Literal();
    } else {
      Term();
    }
  }

  void Literal() {
    std::size_t end = m_at + 1;
    while (end < m_text.size() && (std::isdigit(static_cast<unsigned char>(m_text[end])) || m_text[end] == '.')) ++end;
    const std::string_view digits = m_text.substr(m_at, end - m_at);
    if (digits.find('.') == std::string_view::npos) {
      int value = 0;
      std::from_chars(digits.data(), digits.data() + digits.size(), value);
      canonical.push_back(IntegerToken(value));
    } else {
      double value = 0.0;
      std::from_chars(digits.data(), digits.data() + digits.size(), value);
      canonical.push_back(RealToken(value));
    }
    m_at = end;
  }

  void Term() {
    std::size_t end = m_at;
    while (end < m_text.size() && std::isalnum(static_cast<unsigned char>(m_text[end]))) ++end;
    const std::string name(m_text.substr(m_at, end - m_at));
    if (name.empty()) Fail("unreadable operand");
    m_at = end;
    if (name == "h") {
      canonical.push_back("h");
      return;
    }
    Expect("(");
    const std::size_t close = m_text.find(')', m_at);
    const std::string_view inside = m_text.substr(m_at, close - m_at);
    const std::size_t comma = inside.find(',');
    if (close == std::string_view::npos || comma == std::string_view::npos) Fail("an element without two indices");
    m_at = close + 1;
    const std::string_view first = inside.substr(0, comma);
    const std::string_view second = inside.substr(comma + 1);
    const WrittenIndex along = ReadIndex(m_axis == dist2d::kX ? first : second);
    const WrittenIndex cross = ReadIndex(m_axis == dist2d::kX ? second : first);
    // The cross index is the other axis' loop index itself.
    if (cross.symbols != (m_axis == dist2d::kX ? "j" : "i") || cross.constant != 0) Fail("a cross index other than the loop's");
    if (!m_hasDefined) {
      defined = along;
      m_hasDefined = true;
    } else if (along.symbols != defined.symbols) {
      Fail("terms indexed from different places");
    }
    canonical.push_back(TermToken(name, along.constant - defined.constant));
  }

  std::string_view m_text;
  int m_axis;
  std::size_t m_at = 0;
  bool m_hasDefined = false;
};

// One instance as JacPattern handed it over, in the same canonical form, and
// the operands of its first term and of its h.
struct HandedOver {
  Canonical canonical;
  Operand defined;
  Operand h;
  std::string problem;  // what does not fit a site on this axis
};

HandedOver ReadTokens(dist2d::Grid& grid, const std::vector<QX_ExprToken>& tokens, int axis) {
  HandedOver out;
  bool hasDefined = false;
  for (const QX_ExprToken& token : tokens) {
    switch (token.kind) {
      case QX_ExprToken::Operator: out.canonical.push_back(OperatorToken(token.value)); break;
      case QX_ExprToken::IntegerLiteral: out.canonical.push_back(IntegerToken(token.value)); break;
      case QX_ExprToken::RealLiteral: out.canonical.push_back(RealToken(token.real)); break;
      case QX_ExprToken::Term: {
        const Operand operand = fixture::Identify(grid, token.value);
        if (operand.array.empty()) {
          out.problem = "a term that is no operand of the distribution";
          out.canonical.push_back("?");
        } else if (operand.array == "h") {
          if (operand.axis != axis) out.problem = "h of the other axis";
          out.h = operand;
          out.canonical.push_back("h");
        } else {
          if (!hasDefined) {
            out.defined = operand;
            hasDefined = true;
          }
          if (operand.node[1 - axis] != out.defined.node[1 - axis]) out.problem = "terms at different cross indices";
          out.canonical.push_back(TermToken(operand.array, operand.node[axis] - out.defined.node[axis]));
        }
        break;
      }
      default: out.problem = "a token of an unexpected kind"; break;
    }
  }
  return out;
}

// Where the written index is fixed by the section, the instance's index along
// the axis must be that node: B or B + N of the section of its h, an element
// start of that section, or a constant node.
std::string CheckPlace(dist2d::Grid& grid, const WrittenIndex& written, const HandedOver& instance, int axis) {
  const int at = instance.defined.node[axis] - written.constant;
  if (written.symbols.empty()) return at == 0 ? "" : "not at its fixed node";
  if (instance.h.section == 0) return "";
  QX_SECTIONDATAMODEL& section = grid.Section(axis, instance.h.section);
  const int base = section.BASE.v();
  const int count = section.NODECOUNT.v();
  if (written.symbols == "B") return at == base ? "" : "not at the section's first node";
  if (written.symbols == "B+N") return at == base + count ? "" : "not at the section's last node";
  if (written.symbols == "k") {
    const int step = grid.Domain(axis).NUMPOLYPOINTS.v() + 1;
    return at >= base && at < base + count && (at - base) % step == 0 ? "" : "not at an element start";
  }
  return "";
}

TEST(Distribution2DTable, EverySitesTreeIsItsWrittenResidual) {
  std::map<int, WrittenResidual> written;
  for (const auto& [site, residual] : dist2d_sites::kSiteResiduals) {
    try {
      written.emplace(site, WrittenResidual(residual, AxisOf(site)));
    } catch (const std::exception& error) {
      ADD_FAILURE() << "site " << site << ": " << error.what();
    }
  }
  ASSERT_EQ(written.size(), 207u);

  std::set<int> met, failed;
  for (const dist2d::Grid::Setup& setup : fixture::Table<QX_DISTRIBUTION2D>::EverySite()) {
    SCOPED_TRACE(setup.axes[0].method);
    dist2d::Grid grid(setup);
    ASSERT_GT(grid.problem.SetUpEquations(), 0);
    grid.problem.JacPattern();
    for (const tevexp::EquationView& equation : tevexp::Equations(*grid.dist)) {
      const int site = SiteOf(equation.name);
      ASSERT_TRUE(written.count(site)) << "an equation named " << equation.name;
      met.insert(site);
      if (failed.count(site)) continue;
      const int axis = AxisOf(site);
      const HandedOver instance = ReadTokens(grid, equation.tokens, axis);
      const std::string place = CheckPlace(grid, written.at(site).defined, instance, axis);
      const bool inGroup = equation.group == grid.GroupBase() + GroupOf(site);
      if (instance.canonical != written.at(site).canonical || !instance.problem.empty() || !place.empty() || !inGroup) {
        failed.insert(site);
        std::string expected, got;
        for (const std::string& token : written.at(site).canonical) expected += token + " ";
        for (const std::string& token : instance.canonical) got += token + " ";
        ADD_FAILURE() << "site " << site << " at row " << equation.index << " (defines " << instance.defined.array << "("
                      << instance.defined.node[0] << ", " << instance.defined.node[1] << "), group "
                      << equation.group - grid.GroupBase() << "): " << instance.problem << place
                      << "\n  expected: " << expected << "\n  got:      " << got;
      }
    }
  }
  EXPECT_EQ(met.size(), 207u);
}

}  // namespace
