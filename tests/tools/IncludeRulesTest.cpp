/*
 * Builds a small source tree in a temporary folder, reads the module rules from a Markdown table,
 * and checks which includes and private names the checker reports. SetUp parses the table and
 * writes files that obey it; a test then adds files or rows of its own and compares the complete
 * list of faults. The starting tree must therefore stay free of faults, or the comparisons in the
 * other tests would fail along with the one that checks it.
 */
#include "tools/includecheck/IncludeRules.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A small tree with three engine modules and a game layer, checked against its own table.
class IncludeRulesTest : public ::testing::Test {
protected:
    // The test's name is part of the path, so tests of this fixture that run side by side do not
    // share a folder.
    fs::path root =
        fs::temp_directory_path() /
        ("includecheck-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    includecheck::Rules rules;

    void SetUp() override {
        // A run that was cut short never reached TearDown, and its leftover files would show up as
        // faults here.
        fs::remove_all(root);
        std::string error;
        // The table before the "Module map" heading and the row after the next heading are decoys
        // that must not become modules. A dash in the last column stands for an empty list of
        // allowed modules.
        rules = includecheck::ParseModuleTable(R"(
# Layers
| layer | what |
|---|---|
| `game/` | not this table |

## Module map
| module | owns | may include |
|---|---|---|
| `platform/math` | vectors | — |
| `platform/core` | objects | `platform/math` |
| `platform/physics` | bodies | `platform/core`, `platform/math` |
| `game` | the game | `platform/core`, `platform/physics` |

## Conventions
| `tools` | not a module here | `*` |
)",
                                               error);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with
        // half-read rules.
        ASSERT_EQ(error, "");
        Write("platform/math/Vector.h", "#pragma once\nstruct Vector {};\n");
        Write("platform/core/Object.h",
              "#pragma once\n#include \"platform/math/Vector.h\"\n"
              "namespace detail {\nclass Registry {\n  int x;\n};\nvoid Track(int id);\n}\n");
        // A module may use its own internal header and its own detail names; the same two uses
        // from platform/physics are faults further down.
        Write("platform/core/Object.cpp",
              "#include \"platform/core/Object.h\"\n#include \"platform/core/internal/Store.h\"\n"
              "void F() { detail::Track(1); }\n");
        Write("platform/core/internal/Store.h", "#pragma once\n");
        Write("platform/physics/World.cpp",
              "#include \"platform/core/Object.h\"\n// detail::Track in a comment is fine\n"
              "const char* s = \"detail::Registry in a string is fine\";\n");
        // Body.h is never written: an include is judged by its path, whether or not the file
        // exists.
        Write("game/Crowd.cpp", "#include \"platform/physics/Body.h\"\n#include <vector>\n");
    }
    void TearDown() override { fs::remove_all(root); }

    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the tree is checked.
        std::ofstream(root / path) << text;
    }
    std::vector<std::string> Faults() {
        std::vector<std::string> out;
        for (const auto& v : includecheck::CheckTree(root, rules))
            out.push_back(v.file + ":" + std::to_string(v.line) + ": " + v.what);
        return out;
    }
};

TEST_F(IncludeRulesTest, ReadsOnlyTheModuleMapTable) {
    ASSERT_EQ(rules.modules.size(), 4u);
    EXPECT_EQ(rules.ModuleOf("platform/core/internal/Store.h")->path, "platform/core");
    EXPECT_EQ(rules.ModuleOf("game/crowd/Crowd.cpp")->path, "game");
    // The tools row stands under "Conventions", outside the module table, so the path belongs to
    // no module.
    EXPECT_EQ(rules.ModuleOf("tools/x.cpp"), nullptr);
    EXPECT_TRUE(rules.modules[0].mayUse.empty());
}

TEST_F(IncludeRulesTest, AnAllowedTreeHasNoFaults) {
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

TEST_F(IncludeRulesTest, EachKindOfForbiddenUseIsReported) {
    struct Case {
        const char* file;
        const char* text;
        const char* fault;
    };
    const std::vector<Case> cases{
        {"platform/math/Bad.h", "#include \"platform/core/Object.h\"\n",
         "platform/math/Bad.h:1: platform/math may not include platform/core "
         "(platform/core/Object.h)"},
        {"game/Bad.cpp", "\n#include \"platform/math/Vector.h\"\n",
         "game/Bad.cpp:2: game may not include platform/math (platform/math/Vector.h)"},
        {"platform/physics/Bad.cpp", "#include \"platform/core/internal/Store.h\"\n",
         "platform/physics/Bad.cpp:1: includes platform/core/internal/Store.h, which is internal "
         "to platform/core"},
        {"platform/physics/Bad.cpp", "int f() {\n  return detail::Track(2), 0;\n}\n",
         "platform/physics/Bad.cpp:2: uses detail::Track, private to platform/core"},
        {"game/Bad.cpp", "#include <SDL2/SDL.h>\n",
         "game/Bad.cpp:1: includes the backend header SDL2/SDL.h; code above the engine never sees "
         "a backend"},
        {"game/Bad.cpp", "#include \"platform/backends/sdl/GlRenderer.h\"\n",
         "game/Bad.cpp:1: includes the backend header platform/backends/sdl/GlRenderer.h; code "
         "above the engine never sees a backend"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        Write(c.file, c.text);
        EXPECT_EQ(Faults(), std::vector<std::string>{c.fault});
        // Removed so that the next case starts from the allowed tree again and its own fault is
        // the sole one in the list.
        fs::remove(root / c.file);
    }
}

TEST_F(IncludeRulesTest, ImGuiHeadersOnlyInModulesWhoseRowListsImgui) {
    // This row lies inside game, which comes earlier in the list, so Panel.cpp has to be matched
    // to the deeper path to get its imgui permission. Its game entry is what allows the include of
    // game/Crowd.h.
    rules.modules.push_back({"game/panel", {"game", "imgui"}});
    Write("game/panel/Panel.cpp",
          "#include <imgui.h>\n#include \"imgui_internal.h\"\n#include \"game/Crowd.h\"\n");
    Write("game/Editor.cpp", "#include <imgui.h>\n");
    // ImGui's own backend headers fall under the same rule, for engine modules as much as for the
    // game.
    Write("platform/core/Overlay.cpp", "\n#include <backends/imgui_impl_sdl.h>\n");
    EXPECT_EQ(Faults(),
              (std::vector<std::string>{
                  "game/Editor.cpp:1: game may not include the ImGui header imgui.h; only modules "
                  "whose row lists `imgui` draw with it",
                  "platform/core/Overlay.cpp:2: platform/core may not include the ImGui header "
                  "backends/imgui_impl_sdl.h; only modules whose row lists `imgui` draw with it"}));
}

}  // namespace
