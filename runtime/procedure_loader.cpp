// Loading a procedure's module and binding its routine. A module is named,
// never given as a path: the name is looked up in one directory that the host
// configures (by default the directory of this runtime library), so a model
// cannot make the host load code from a place of its choosing.
#include <dlfcn.h>

#include <cstring>
#include <map>
#include <string>

#include "qxbase/host/qx_procedure.h"

namespace {

// The interface version whose calling form this host knows.
constexpr int kKnownInterfaceVersion = 2;

// Its address locates this runtime library on disk.
const int g_runtimeAnchor = 0;

std::string& ConfiguredDirectory() {
  static std::string directory;
  return directory;
}

std::string RuntimeDirectory() {
  Dl_info info{};
  if (dladdr(&g_runtimeAnchor, &info) && info.dli_fname) {
    const std::string path = info.dli_fname;
    const std::size_t slash = path.rfind('/');
    if (slash == 0) return "/";
    if (slash != std::string::npos) return path.substr(0, slash);
  }
  return ".";
}

// A bare module name: not empty, not "." or "..", no path separator.
bool IsBareModuleName(const char* name) {
  if (!name || !*name) return false;
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  return std::strpbrk(name, "/\\") == nullptr;
}

// Modules stay loaded for the life of the process, one handle per file.
void* LoadModule(const std::string& file) {
  static auto* loaded = new std::map<std::string, void*>;
  auto found = loaded->find(file);
  if (found != loaded->end()) return found->second;
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle) loaded->emplace(file, handle);
  return handle;
}

}  // namespace

void QX_ProcedureType::SetModuleDirectory(const char* directory) {
  ConfiguredDirectory() = directory ? directory : "";
}

std::string QX_ProcedureType::ModuleDirectory() {
  return ConfiguredDirectory().empty() ? RuntimeDirectory() : ConfiguredDirectory();
}

// A failure also forgets the last call, so that no later request takes the
// outputs of an earlier one for its own.
int QX_ProcedureType::EnsureCompatibleDLLLoaded(int version) {
  auto fail = [this](int failure) {
    RecordCall(CallNone);
    return failure;
  };
  if (version != kKnownInterfaceVersion) return fail(QX_ProcedureIncompatible);
  if (m_Function) return 0;
  const char* name = DLLName();
  if (!IsBareModuleName(name)) return fail(QX_ProcedureModuleNameRefused);
  void* module = LoadModule(ModuleDirectory() + "/lib" + name + ".so");
  if (!module) return fail(QX_ProcedureModuleNotLoaded);
  const char* routine = ProcedureName();
  void* function = routine && *routine ? dlsym(module, routine) : nullptr;
  if (!function) return fail(QX_ProcedureRoutineNotFound);
  m_Function = function;
  return 0;
}
