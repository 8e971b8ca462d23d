// Every class is exported whole: a host or a model compiled apart links to
// any member by name, and members with an identity (container id texts, the
// parameter types' shared defaults) exist once, in the library.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "qxbase/distributions/dist1d/distribution1d.h"
#include "qxbase/domains/angle_domain.h"
#include "qxbase/domains/length_domain.h"
#include "qxbase/types/generic_types.h"
#include "qxbase/types/multiport_types.h"
#include "qxbase/types/parameter_types.h"
#include "qxbase/types/signal_types.h"

extern char** environ;

namespace {

// The demangled names of the library's defined dynamic symbols, as nm lists
// them. The command is fixed; nothing from outside reaches it.
std::set<std::string> ExportedSymbols() {
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char nm[] = "nm", dynamic[] = "--dynamic", defined[] = "--defined-only", demangle[] = "--demangle";
  char library[] = QX_BINARY_DIR "/libqxbase.so";
  char* argv[] = {nm, dynamic, defined, demangle, library, nullptr};
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, "nm", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);

  std::set<std::string> symbols;
  FILE* listing = fdopen(out[0], "r");
  char* line = nullptr;
  size_t capacity = 0;
  ssize_t length;
  // Each line: address, kind letter, name (which may hold blanks).
  while (listing && (length = getline(&line, &capacity, listing)) > 0) {
    std::string text(line, static_cast<size_t>(length));
    if (text.back() == '\n') text.pop_back();
    const size_t first = text.find(' ');
    const size_t second = first == std::string::npos ? first : text.find(' ', first + 1);
    if (second != std::string::npos) symbols.insert(text.substr(second + 1));
  }
  free(line);
  if (listing) fclose(listing);
  else close(out[0]);
  int status = 0;
  if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return {};
  }
  return symbols;
}

class ExportedMembers : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { symbols = new std::set<std::string>(ExportedSymbols()); }
  static void TearDownTestSuite() {
    delete symbols;
    symbols = nullptr;
  }
  void SetUp() override { ASSERT_FALSE(symbols->empty()) << "nm could not list " QX_BINARY_DIR "/libqxbase.so"; }

  static bool Exported(const std::string& name) { return symbols->count(name) != 0; }

  // An operation the class defines itself or takes from its frame
  // (qx::TypeFrame<Class, Base> or a frame built on it).
  static bool ExportedOperation(const std::string& type, const std::string& operation) {
    if (Exported(type + "::" + operation)) return true;
    const std::string frameOf = "<" + type + ", ";
    const std::string ending = ">::" + operation;
    for (const std::string& symbol : *symbols) {
      const size_t arguments = symbol.find('<');
      if (symbol.starts_with("qx::") && arguments != std::string::npos &&
          symbol.compare(arguments, frameOf.size(), frameOf) == 0 && symbol.ends_with(ending)) {
        return true;
      }
    }
    return false;
  }

  // What the type frame promises of every model, port and structure class.
  static std::vector<std::string> MissingFrameMembers(const std::string& type) {
    std::vector<std::string> missing;
    for (const std::string& member : {type + "::" + type + "(bool)", type + "::~" + type + "()",
                                      type + "::operator=(" + type + " const&)", type + "::QX_ContainerId()",
                                      type + "::Construct()", "vtable for " + type}) {
      if (!Exported(member)) missing.push_back(member);
    }
    for (const char* operation :
         {"operator*()", "SetDims()", "QX_DefaultDESCRIPTION() const", "ContainerDerivesFrom(char const*)",
          "JacPattern(int*&, int*&, QX_EquationType**)", "Jacobian(double*, int, int)", "Residuals(double*, int, int)",
          "ExecuteAssignments(int, int)", "SetUpEquations()"}) {
      if (!ExportedOperation(type, operation)) missing.push_back(type + "::" + operation);
    }
    return missing;
  }

  static std::set<std::string>* symbols;
};
std::set<std::string>* ExportedMembers::symbols = nullptr;

// The model and structure types, found by their factories, so that every new
// type is held to the frame as soon as it is exported.
TEST_F(ExportedMembers, EveryModelAndStructureTypeWhole) {
  const std::regex factory("([A-Z0-9]+)Factory");
  std::set<std::string> types;
  for (const std::string& symbol : *symbols) {
    std::smatch match;
    if (std::regex_match(symbol, match, factory)) types.insert(match[1]);
  }
  for (const char* type : {"GENERICMODEL", "GENERICSTREAM", "GENERICSTRUCTURE", "GENERICCONTROLSIGNAL",
                           "CONTROLSIGNAL", "GENERICCONNECTION", "CONNECTION", "DOMAIN", "LENGTHDOMAIN",
                           "ANGLEDOMAIN", "SECTIONDATAMODEL", "DISTRIBUTION1D"}) {
    EXPECT_TRUE(types.count(type)) << type << "Factory";
  }
  for (const std::string& type : types) {
    std::vector<std::string> missing = MissingFrameMembers("QX_" + type);
    for (const std::string& entry : {type + "PropertyInfo", "_Compatibility" + type, "_JacData" + type}) {
      if (!Exported(entry)) missing.push_back(entry);
    }
    EXPECT_EQ(missing, std::vector<std::string>{}) << "QX_" << type;
  }
}

TEST_F(ExportedMembers, EveryPortTypeWhole) {
  for (const char* type : {"QX_CONTROLPORT", "QX_CONNECTIONPORT", "QX_GENERICPORT"}) {
    EXPECT_EQ(MissingFrameMembers(type), std::vector<std::string>{}) << type;
  }
}

// A parameter type: its own members, its default operations, and the
// function-local statics behind them as data with their guard words.
struct ParameterType {
  std::string name;
  std::vector<std::string> operations;
  std::vector<std::string> statics;  // operation::static
};

TEST_F(ExportedMembers, EveryParameterTypeWholeWithItsSharedDefaults) {
  const ParameterType types[] = {
      {"QX_ANGLEPARAMETER",
       {"QX_PQCol() const", "QX_PQRow() const"},
       {"QX_DefaultPHYSICALQUANTITY() const::Default"}},
      {"QX_LENGTHPARAMETER",
       {"QX_PQCol() const", "QX_PQRow() const"},
       {"QX_DefaultPHYSICALQUANTITY() const::Default"}},
      {"QX_NUMSECTIONSPARAM", {}, {"QX_DefaultVALUE() const::Default", "QX_DefaultLOWER() const::Default"}},
      {"QX_POLYPOINTSPARAM", {}, {"QX_DefaultVALUE() const::Default", "QX_DefaultLOWER() const::Default"}},
      {"QX_DISCRETIZATIONMETHODPARAM",
       {},
       {"QX_DefaultVALUE() const::Default", "QX_DefaultVALID() const::Value", "QX_DefaultVALID() const::Default"}},
  };
  for (const ParameterType& type : types) {
    const std::string& t = type.name;
    std::vector<std::string> expected = {t + "::" + t + "(bool)", t + "::~" + t + "()",
                                         t + "::operator=(" + t + " const&)", t + "::operator*()", "vtable for " + t};
    for (const std::string& operation : type.operations) expected.push_back(t + "::" + operation);
    for (const std::string& local : type.statics) {
      expected.push_back(t + "::" + local.substr(0, local.rfind("::")));
      expected.push_back(t + "::" + local);
      expected.push_back("guard variable for " + t + "::" + local);
    }
    std::vector<std::string> missing;
    for (const std::string& member : expected) {
      if (!Exported(member)) missing.push_back(member);
    }
    EXPECT_EQ(missing, std::vector<std::string>{}) << t;
  }
}

TEST_F(ExportedMembers, EveryMultiportTypeWhole) {
  for (const char* kind : {"MI", "MO", "MIO"}) {
    for (const char* port : {"CONTROLPORT", "GENERICPORT", "CONNECTIONPORT"}) {
      const std::string t = std::string("QX_QX_") + kind + port;
      std::vector<std::string> missing;
      for (const std::string& member : {t + "::" + t + "()", t + "::~" + t + "()", t + "::operator=(" + t + " const&)",
                                        t + "::operator*()", "vtable for " + t}) {
        if (!Exported(member)) missing.push_back(member);
      }
      EXPECT_EQ(missing, std::vector<std::string>{}) << t;
    }
  }
}

// What the missing members cost a caller compiled apart: the identity it
// reaches through its own copy differs from the library's.
template <class T>
const void* ContainerIdHere() {
  return T::QX_ContainerId();
}

TEST(ExportedIdentities, DefaultDescriptionIsTheContainerIdItself) {
  QX_GENERICCONTROLSIGNAL signal;
  QX_CONTROLSIGNAL derivedSignal;
  QX_GENERICCONNECTION connection;
  QX_CONNECTION derivedConnection;
  QX_DOMAIN domain;
  QX_LENGTHDOMAIN lengthDomain;
  QX_ANGLEDOMAIN angleDomain;
  QX_SECTIONDATAMODEL section;
  QX_DISTRIBUTION1D distribution;
  const std::pair<const QX_Type*, const void*> cases[] = {
      {&signal, ContainerIdHere<QX_GENERICCONTROLSIGNAL>()},
      {&derivedSignal, ContainerIdHere<QX_CONTROLSIGNAL>()},
      {&connection, ContainerIdHere<QX_GENERICCONNECTION>()},
      {&derivedConnection, ContainerIdHere<QX_CONNECTION>()},
      {&domain, ContainerIdHere<QX_DOMAIN>()},
      {&lengthDomain, ContainerIdHere<QX_LENGTHDOMAIN>()},
      {&angleDomain, ContainerIdHere<QX_ANGLEDOMAIN>()},
      {&section, ContainerIdHere<QX_SECTIONDATAMODEL>()},
      {&distribution, ContainerIdHere<QX_DISTRIBUTION1D>()},
  };
  for (const auto& [instance, id] : cases) {
    EXPECT_EQ(static_cast<const void*>(instance->QX_DefaultDESCRIPTION()), id) << instance->QX_DefaultDESCRIPTION();
  }
}

// A default reached by a qualified call from here is the object the library's
// virtual call hands out.
TEST(ExportedIdentities, SharedDefaultsExistOnce) {
  QX_ANGLEPARAMETER angle;
  QX_NUMSECTIONSPARAM sections;
  QX_DISCRETIZATIONMETHODPARAM method;
  const QX_REALPARAMETER& real = angle;
  const QX_INTEGERPARAMETER& integer = sections;
  const QX_STRINGPARAMETER& text = method;
  EXPECT_EQ(angle.QX_ANGLEPARAMETER::QX_DefaultPHYSICALQUANTITY(), real.QX_DefaultPHYSICALQUANTITY());
  EXPECT_EQ(sections.QX_NUMSECTIONSPARAM::QX_DefaultLOWER(), integer.QX_DefaultLOWER());
  EXPECT_EQ(method.QX_DISCRETIZATIONMETHODPARAM::QX_DefaultVALID(), text.QX_DefaultVALID());
}

}  // namespace
