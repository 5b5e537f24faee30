// includecheck: checks the include graph and module-private names against the module map of
// docs/ARCHITECTURE.md. Exits non-zero, listing each fault, when the tree breaks a rule.
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/includecheck/IncludeRules.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: includecheck <repository root>\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    std::ifstream doc(root / "docs/ARCHITECTURE.md");
    if (!doc) {
        std::cerr << "includecheck: can't read " << (root / "docs/ARCHITECTURE.md") << "\n";
        return 2;
    }
    std::stringstream text;
    text << doc.rdbuf();
    std::string error;
    const includecheck::Rules rules = includecheck::ParseModuleTable(text.str(), error);
    if (!error.empty()) {
        std::cerr << "includecheck: docs/ARCHITECTURE.md: " << error << "\n";
        return 2;
    }
    const auto violations = includecheck::CheckTree(root, rules);
    for (const auto& v : violations)
        std::cout << v.file << ":" << v.line << ": " << v.what << "\n";
    if (!violations.empty()) {
        std::cout << violations.size() << " include rule violation(s)\n";
        return 1;
    }
    std::cout << "includecheck: " << rules.modules.size() << " modules, no violations\n";
    return 0;
}
