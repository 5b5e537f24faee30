#pragma once
// The shape of the code base, checked: which module may include which, engine-only headers kept
// in their module's internal/ folder, module-private detail:: names kept in their module, the
// window backend out of everything above the engine, and Dear ImGui's headers in the modules whose
// row lists `imgui` only.
//
// The module table is read from the architecture document (docs/ARCHITECTURE.md), so the
// document and the check cannot drift apart: each row of the table under its "## Module map"
// heading whose first cell is a module folder in backticks, and whose last cell lists, in
// backticks, the modules it may include (or `*` for any).
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace includecheck {

struct Module {
    std::string path;              // "platform/core"
    std::set<std::string> mayUse;  // other modules' paths; "*" for all
};

struct Rules {
    std::vector<Module> modules;
    // The folders whose files are checked; tests and benchmarks may reach into anything.
    std::vector<std::string> checkedRoots{"platform", "utils", "services", "shell",
                                          "game",     "app",   "tools"};
    // Folders above the engine, which never see a backend.
    std::vector<std::string> backendFree{"game", "shell", "services", "utils"};
    std::string backendRoot = "platform/backends";
    // The word in a row's last cell that lets its module include Dear ImGui's headers.
    std::string imgui = "imgui";

    // The module a repository-relative path belongs to (longest matching folder), or "".
    const Module* ModuleOf(const std::string& path) const;
};

// Reads the module map out of the architecture document's text; `error` says what is wrong
// when no module is found.
Rules ParseModuleTable(const std::string& markdown, std::string& error);

struct Violation {
    std::string file;  // repository-relative
    int line = 0;
    std::string what;
};

// Checks every C++ source and header under the rules' checked roots of `root`.
std::vector<Violation> CheckTree(const std::filesystem::path& root, const Rules& rules);

}  // namespace includecheck
