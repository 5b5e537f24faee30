/*
 * Parses a module map out of markdown and holds a source tree to it. ParseModuleTable turns table
 * rows into modules with the set of things each may use. CheckTree then loads the files under the
 * checked roots, keeping every line both raw and with comments and literals blanked. It makes two
 * passes over them: the first records which module declares each detail:: name, the second tests
 * include lines and detail:: uses against that record and the rules. Paths are compared as
 * repository-relative text with forward slashes and no trailing slash, so both the table and the
 * tree are brought to that form first.
 */
#include "tools/includecheck/IncludeRules.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>

namespace includecheck {
namespace fs = std::filesystem;

namespace {

// The slash after the folder must be there, so "platform/core" covers "platform/core/A.h" but
// neither "platform/corelib/A.h" nor "platform/core" itself.
bool StartsWithFolder(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// A cell is stored only when its closing bar is reached, so "| a | b |" gives {"a", "b"} and
// whatever follows the last bar is dropped.
std::vector<std::string> SplitCells(const std::string& row) {
    std::vector<std::string> cells;
    std::string cell;
    for (size_t i = 1; i < row.size(); ++i) {  // past the leading '|'
        if (row[i] == '|') {
            cells.push_back(Trim(cell));
            cell.clear();
        } else {
            cell += row[i];
        }
    }
    return cells;
}

std::vector<std::string> BacktickedWords(const std::string& cell) {
    std::vector<std::string> words;
    static const std::regex word("`([^`]+)`");
    for (auto it = std::sregex_iterator(cell.begin(), cell.end(), word);
         it != std::sregex_iterator(); ++it)
        words.push_back((*it)[1]);
    return words;
}

struct SourceFile {
    std::string path;                // repository-relative
    std::vector<std::string> lines;  // as written
    std::vector<std::string> code;   // comments and string literals blanked, same lines
};

// Blanks comments and the contents of string and character literals, keeping the line breaks,
// so that a word in a comment or a log text is never taken for code.
std::vector<std::string> CodeOnly(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    // Block comment state carries over from line to line, while the open quote below starts afresh
    // on each line.
    bool inBlock = false;
    for (const std::string& line : lines) {
        // Starting from spaces of the same length keeps every column and line index equal to the
        // raw text. Only characters proved to be code are copied in, so a("x//y"); keeps its
        // quotes and loses the four characters between them.
        std::string code(line.size(), ' ');
        char quote = 0;
        for (size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            const char next = i + 1 < line.size() ? line[i + 1] : '\0';
            if (inBlock) {
                if (c == '*' && next == '/') {
                    inBlock = false;
                    // Steps over the second character of the pair, so that its slash is not read
                    // again as the start of another comment.
                    ++i;
                }
            } else if (quote != 0) {
                if (c == '\\') {
                    // Skips the escaped character, so \" does not end the literal.
                    ++i;
                } else if (c == quote) {
                    quote = 0;
                    code[i] = c;
                }
            } else if (c == '/' && next == '/') {
                break;
            } else if (c == '/' && next == '*') {
                inBlock = true;
                ++i;
            } else {
                if (c == '"' || c == '\'') quote = c;
                code[i] = c;
            }
        }
        out.push_back(std::move(code));
    }
    return out;
}

bool IsSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".inl";
}

std::vector<SourceFile> ReadTree(const fs::path& root, const Rules& rules) {
    std::vector<SourceFile> files;
    for (const std::string& top : rules.checkedRoots) {
        const fs::path dir = root / top;
        // A checked root that the tree lacks is passed over without an error.
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
            SourceFile f;
            // The generic form has forward slashes on every platform, which the module paths from
            // the table and the prefix tests rely on.
            f.path = fs::relative(entry.path(), root).generic_string();
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);)
                f.lines.push_back(line);
            f.code = CodeOnly(f.lines);
            files.push_back(std::move(f));
        }
    }
    // Directory iteration order is unspecified; sorting by path keeps the report the same from run
    // to run.
    std::sort(files.begin(), files.end(),
              [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
    return files;
}

// Words that can stand before a parenthesis, or where a variable's name would, without being a
// declared name.
bool IsKeyword(const std::string& w) {
    static const std::set<std::string> keywords{
        "if",       "for",      "while",    "switch",        "return",   "sizeof",
        "alignof",  "decltype", "operator", "static_assert", "noexcept", "requires",
        "template", "alignas",  "catch",    "throw",         "new",      "delete"};
    return keywords.count(w) != 0;
}

// The names a file declares at the top level of its `namespace detail` blocks: types, aliases,
// functions and variables. Forward declarations and out-of-line members are not declarations of
// a name of this module.
std::set<std::string> DetailDeclarations(const SourceFile& f) {
    // The lines are joined so that a declaration spread over several of them is matched as one
    // statement.
    std::string text;
    for (const std::string& line : f.code)
        text += line + '\n';
    std::set<std::string> names;
    static const std::regex opening(R"(\bnamespace\s+detail\s*\{)");
    static const std::regex type(
        R"(^\s*(?:class|struct|union|enum\s+class|enum)\s+(\w+)\s*[^;]*$)");
    static const std::regex alias(R"(\busing\s+(\w+)\s*=)");
    static const std::regex function(R"((?:^|[^:\w])(\w+)\s*\()");
    static const std::regex variable(R"((\w+)\s*(?:=[^=]|\{|;|\[))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), opening);
         it != std::sregex_iterator(); ++it) {
        // Scanning starts just past the opening brace, hence a depth of 1; the loop ends when that
        // brace is closed.
        size_t i = static_cast<size_t>(it->position() + it->length());
        int depth = 1;
        int paren = 0;
        std::string statement;  // the current statement at the namespace's own level
        for (; i < text.size() && depth > 0; ++i) {
            const char c = text[i];
            if (c == '(') ++paren;
            if (c == ')') --paren;
            // A brace ends the current statement at any depth, but a semicolon does so only at the
            // namespace's own level and outside parentheses.
            if (c == '{' || c == '}' || (c == ';' && depth == 1 && paren == 0)) {
                if (depth == 1) {
                    std::smatch m;
                    // The terminator is never part of the collected statement. The semicolon is
                    // put back because the variable pattern may need it to find the name, as in
                    // "int count;".
                    const std::string s = statement + (c == ';' ? ";" : "");
                    // The order of the tests matters. "struct Foo" before a brace gives Foo,
                    // "using Id = int;" gives Id, "int Parse(int x)" gives Parse and "const int
                    // kMax = 3;" gives kMax. In "void Foo::Bar()" the colon before Bar keeps the
                    // function pattern from matching, and "class Foo;" gets as far as the variable
                    // test, where the "class " check turns it away.
                    if (c == '{' && std::regex_search(s, m, type)) {
                        names.insert(m[1]);
                    } else if (std::regex_search(s, m, alias)) {
                        names.insert(m[1]);
                    } else if (std::regex_search(s, m, function) && !IsKeyword(m[1])) {
                        names.insert(m[1]);
                    } else if (c == ';' && std::regex_search(s, m, variable) &&
                               s.find("class ") == std::string::npos &&
                               s.find("struct ") == std::string::npos && !IsKeyword(m[1])) {
                        names.insert(m[1]);
                    }
                    statement.clear();
                }
                // The depth changes only after the statement has been judged at its old level.
                // Text inside a body is not collected, so the next statement starts empty once the
                // body closes.
                depth += c == '{' ? 1 : c == '}' ? -1 : 0;
                continue;
            }
            if (depth == 1) statement += c;
        }
    }
    return names;
}

bool IsBackendSystemHeader(const std::string& header) {
    static const std::regex backend(R"(^(SDL2?/|SDL[_.]|GLES\d?/|EGL/|GL/|KHR/|stb_))");
    return std::regex_search(header, backend);
}

bool IsImGuiHeader(const std::string& header) {
    static const std::regex imgui(R"(^(imgui[_.]|imgui/|backends/imgui_|imstb_|imconfig\.h))");
    return std::regex_search(header, imgui);
}

}  // namespace

// The longest folder wins, so with modules "platform" and "platform/core" the path
// "platform/core/A.h" belongs to the second. If two rows name the same folder, the first is kept.
// The result is nullptr when nothing matches; otherwise it points into `modules` and holds only
// while that vector is unchanged.
const Module* Rules::ModuleOf(const std::string& path) const {
    const Module* best = nullptr;
    for (const Module& m : modules) {
        if (StartsWithFolder(path, m.path) &&
            (best == nullptr || m.path.size() > best->path.size()))
            best = &m;
    }
    return best;
}

Rules ParseModuleTable(const std::string& markdown, std::string& error) {
    Rules rules;
    std::istringstream in(markdown);
    bool inMap = false;
    for (std::string line; std::getline(in, line);) {
        line = Trim(line);
        // Any other second-level heading ends the map, while "### " headings leave the state alone
        // because their third character is not a space.
        if (line.rfind("## ", 0) == 0) inMap = line.rfind("## Module map", 0) == 0;
        if (!inMap || line.empty() || line[0] != '|') continue;
        const std::vector<std::string> cells = SplitCells(line);
        if (cells.size() < 2) continue;
        const std::vector<std::string> first = BacktickedWords(cells.front());
        // Passes over rows whose first cell has no backticked word or several, as well as words
        // with a dot or a space, such as a file name.
        if (first.size() != 1 || first[0].find_first_of(" .") != std::string::npos) continue;
        Module m;
        m.path = first[0];
        // The prefix test adds its own slash, so "utils/" has to become "utils"; the allowed names
        // below are cut the same way to compare equal.
        if (!m.path.empty() && m.path.back() == '/') m.path.pop_back();
        for (std::string used : BacktickedWords(cells.back())) {
            if (!used.empty() && used.back() == '/') used.pop_back();
            m.mayUse.insert(used);
        }
        rules.modules.push_back(std::move(m));
    }
    if (rules.modules.empty())
        error =
            "no module table found under \"## Module map\" (rows of `module` | ... | `may "
            "include`)";
    return rules;
}

std::vector<Violation> CheckTree(const fs::path& root, const Rules& rules) {
    const std::vector<SourceFile> files = ReadTree(root, rules);

    // Who declares which detail:: name.
    std::map<std::string, std::set<std::string>> detailOwners;
    for (const SourceFile& f : files) {
        const Module* m = rules.ModuleOf(f.path);
        if (m == nullptr) continue;
        for (const std::string& name : DetailDeclarations(f))
            detailOwners[name].insert(m->path);
    }

    std::vector<Violation> found;
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    static const std::regex detailUse(R"(\bdetail::(\w+))");
    for (const SourceFile& f : files) {
        const Module* own = rules.ModuleOf(f.path);
        const std::string ownPath = own != nullptr ? own->path : "";
        const bool backendFree =
            std::any_of(rules.backendFree.begin(), rules.backendFree.end(),
                        [&](const std::string& top) { return StartsWithFolder(f.path, top); });
        for (size_t i = 0; i < f.lines.size(); ++i) {
            const int lineNo = static_cast<int>(i) + 1;
            std::smatch m;
            // The raw line is matched because blanking removes a quoted header's name. The blanked
            // line must still hold the '#', which rules out an include that is commented out.
            if (std::regex_search(f.lines[i], m, include) &&
                f.code[i].find('#') != std::string::npos) {
                const bool quoted = m[1] == "\"";
                const std::string header = m[2];
                if (IsImGuiHeader(header)) {
                    if (own == nullptr ||
                        (own->mayUse.count("*") == 0 && own->mayUse.count(rules.imgui) == 0))
                        found.push_back(
                            {f.path, lineNo,
                             (own != nullptr ? own->path : f.path) +
                                 " may not include the ImGui header " + header +
                                 "; only modules whose row lists `imgui` draw with it"});
                    // Each include line yields at most one finding, so the first rule that applies
                    // settles it.
                    continue;
                }
                if (backendFree && ((quoted && StartsWithFolder(header, rules.backendRoot)) ||
                                    (!quoted && IsBackendSystemHeader(header)))) {
                    found.push_back({f.path, lineNo,
                                     "includes the backend header " + header +
                                         "; code above the engine never sees a backend"});
                    continue;
                }
                // Angle-bracket headers get no target, and a quoted name that lies under no module
                // folder, such as "Dsp.h", resolves to none; both pass.
                const Module* target = quoted ? rules.ModuleOf(header) : nullptr;
                if (target == nullptr || target == own) continue;
                // Tested before the permissions, so even a row with `*` does not open another
                // module's internal folder.
                if (header.find("/internal/") != std::string::npos) {
                    found.push_back(
                        {f.path, lineNo,
                         "includes " + header + ", which is internal to " + target->path});
                } else if (own == nullptr) {
                    found.push_back({f.path, lineNo, "is in no module of the table"});
                } else if (own->mayUse.count("*") == 0 && own->mayUse.count(target->path) == 0) {
                    // The allowed path must equal the target's exactly: listing "platform" does
                    // not grant a separate module "platform/core".
                    found.push_back(
                        {f.path, lineNo,
                         ownPath + " may not include " + target->path + " (" + header + ")"});
                }
                continue;
            }
            const std::string& code = f.code[i];
            for (auto it = std::sregex_iterator(code.begin(), code.end(), detailUse);
                 it != std::sregex_iterator(); ++it) {
                const std::string name = (*it)[1];
                const auto owners = detailOwners.find(name);
                // A name that no module declares is ignored, and one declared by several modules
                // is fine in each of them.
                if (owners == detailOwners.end() || owners->second.count(ownPath) != 0) continue;
                found.push_back(
                    {f.path, lineNo,
                     "uses detail::" + name + ", private to " + *owners->second.begin()});
            }
        }
    }
    return found;
}

}  // namespace includecheck
